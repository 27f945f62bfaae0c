#include "engine/core/internal/engine_types.h"

#include "engine/audio/audio_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace mh::engine {

void registerEngineTypes(Registry& registry) {
  registerPhysicsTypes(registry);
  registerRenderTypes(registry);
  registerUiTypes(registry);
  registerAudioTypes(registry);
}

}  // namespace mh::engine
