#include "engine/render/skinned_mesh_renderer.h"

#include "engine/core/describe.h"

namespace mh {

void SkinnedMeshRenderer::describe(Describe<SkinnedMeshRenderer>& d) {
  describeRenderer(d);
  d.property("skinnedRendererEnabled", &SkinnedMeshRenderer::enabled);
}

}  // namespace mh
