#pragma once
// A capsule-shaped collider (a cylinder with round ends): animals, people, posts.

#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class CapsuleCollider final : public Collider {
 public:
  static void describe(Describe<CapsuleCollider>& d);
  CapsuleCollider() noexcept : Collider(Shape::capsule) {}

  [[nodiscard]] Vec3 worldCenter() const noexcept override;

  // Designer fields, read when the collider is enabled.
  float radius = 0.5f;  ///< m; above 0
  float height = 2;     ///< end to end, round ends included, m; below 2 * radius it is a ball
  int direction = 1;    ///< the long axis in the object's space: 0 x, 1 y, 2 z
  Vec3 center;          ///< centre in the object's space, m
};

}  // namespace mh
