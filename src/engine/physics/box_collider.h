#pragma once
// A box-shaped collider: a solid block, a trigger volume (coins, mud, failure zones, the
// destination) or a part of a rigid body (a chassis, a trolley). Its size is in world metres;
// the object's scale is for drawing only.

#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class BoxCollider final : public Collider {
 public:
  static void describe(Describe<BoxCollider>& d);
  BoxCollider() noexcept : Collider(Shape::box) {}

  [[nodiscard]] Vec3 worldCenter() const noexcept override;

  // Designer fields, read when the collider is enabled.
  Vec3 size{1, 1, 1};  ///< full extent along the object's x, y, z, m; each above 0
  Vec3 center;         ///< centre of the box in the object's space, m
};

}  // namespace mh
