#pragma once
// What the mesh renderers share: a primitive mesh and a material. `enabled` hides or shows
// the object.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace mh {

template <class C>
class Describe;

class Renderer : public Component {
 public:
  /// This object's own material instance, made from the shared one on first use.
  Material& material();
  [[nodiscard]] const Material* materialIfAny() const noexcept;
  /// The first material instance's "_MainTex" offset (the shared one's until an instance
  /// exists).
  [[nodiscard]] Vec2 mainTextureOffset() const noexcept;

  // Designer fields.
  std::string mesh = "box";         ///< box, cylinder, sphere, capsule, plane or terrain
  Color color;                      ///< used when no material is set
  Handle<Material> sharedMaterial;  ///< the scene's material, shared by objects using it

 protected:
  template <class C>
  static void describeRenderer(Describe<C>& d);

 private:
  std::unique_ptr<Material> instance_;  // made by material()
};

}  // namespace mh
