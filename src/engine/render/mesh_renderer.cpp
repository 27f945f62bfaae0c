#include "engine/render/mesh_renderer.h"

#include "engine/core/reflection.h"

namespace mh {

void MeshRenderer::describe(Describe<MeshRenderer>& d) { describeRenderer(d); }

}  // namespace mh
