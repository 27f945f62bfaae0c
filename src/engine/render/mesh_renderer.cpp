#include "engine/render/mesh_renderer.h"

#include "engine/core/describe.h"

namespace mh {

void MeshRenderer::describe(Describe<MeshRenderer>& d) {
  describeRenderer(d);
  d.property("rendererEnabled", &MeshRenderer::enabled);
}

}  // namespace mh
