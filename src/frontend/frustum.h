#pragma once
// The part of space a camera sees, as six planes taken from its view-projection matrix:
// what lies wholly outside is not drawn.

#include <array>

#include "frontend/mat4.h"

namespace mh::frontend {

class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection) noexcept;

  /// Whether any of the sphere may be seen.
  [[nodiscard]] bool seesSphere(const Vec3& centre, float radius) const noexcept;
  /// Whether any of the axis-aligned box may be seen.
  [[nodiscard]] bool seesBox(const Vec3& low, const Vec3& high) const noexcept;

 private:
  struct Plane {
    Vec3 normal;       // points inside
    float offset = 0;  // signed distance of the origin, m
  };
  std::array<Plane, 6> planes_;  // left, right, bottom, top, near, far
};

}  // namespace mh::frontend
