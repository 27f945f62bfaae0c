#include "engine/render/renderer.h"

#include "engine/core/describe.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace mh {

Material& Renderer::material() {
  if (!instance_) {
    const std::string name = gameObject().name() + " (instance)";
    if (Material* shared = sharedMaterial.get()) {
      instance_ = shared->copy(name);
    } else {
      instance_ = std::make_unique<Material>(name);
      instance_->color = color;
    }
  }
  return *instance_;
}

const Material* Renderer::materialIfAny() const noexcept {
  return instance_ ? instance_.get() : sharedMaterial.get();
}

Vec2 Renderer::mainTextureOffset() const noexcept {
  const Material* m = materialIfAny();
  return m ? m->textureOffset("_MainTex") : Vec2{};
}

namespace {
std::string checkMesh(const Renderer& r) {
  static const char* kMeshes[] = {"box", "cylinder", "sphere", "capsule", "plane", "terrain"};
  for (const char* m : kMeshes)
    if (r.mesh == m) return "";
  return "mesh: expected box, cylinder, sphere, capsule, plane or terrain, found \"" + r.mesh +
         "\"";
}
}  // namespace

template <class C>
void Renderer::describeRenderer(Describe<C>& d) {
  d.field("mesh", &C::mesh).field("color", &C::color).field("material", &C::sharedMaterial);
  d.property("mainTextureOffset", &C::mainTextureOffset);
  d.check([](const C& r) { return checkMesh(r); });
}

template void Renderer::describeRenderer(Describe<MeshRenderer>& d);
template void Renderer::describeRenderer(Describe<SkinnedMeshRenderer>& d);

}  // namespace mh
