#include "engine/render/mesh_renderer.h"

#include "engine/core/reflection.h"

namespace mh {

void MeshRenderer::describe(Describe<MeshRenderer>& d) { describeRenderer(d); }

MH_REGISTER_COMPONENT(MeshRenderer)

}  // namespace mh
