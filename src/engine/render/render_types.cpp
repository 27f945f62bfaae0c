#include "engine/render/render_types.h"

#include "engine/core/describe.h"
#include "engine/render/animator.h"
#include "engine/render/character_camera.h"
#include "engine/render/chase_camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace mh {

void registerRenderTypes(Registry& registry) {
  registry.add<Animator>("Animator");
  registry.add<CharacterCamera>("CharacterCamera");
  registry.add<ChaseCamera>("ChaseCamera");
  registry.add<Light>("Light");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<ParticleEmitter>("ParticleEmitter");
  registry.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
}

}  // namespace mh
