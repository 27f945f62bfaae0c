#include "frontend/frustum.h"

namespace mh::frontend {

Frustum::Frustum(const Mat4& vp) noexcept {
  // Each plane is the last row of the matrix plus or minus one of the others.
  for (int k = 0; k < 6; ++k) {
    const int row = k / 2;
    const float sign = k % 2 == 0 ? 1.0f : -1.0f;
    Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
           vp.at(3, 2) + sign * vp.at(row, 2)};
    float d = vp.at(3, 3) + sign * vp.at(row, 3);
    const float len = n.length();
    if (len > 0) {
      n = n * (1.0f / len);
      d /= len;
    }
    planes_[static_cast<std::size_t>(k)] = {n, d};
  }
}

bool Frustum::seesSphere(const Vec3& centre, float radius) const noexcept {
  for (const Plane& p : planes_)
    if (p.normal.dot(centre) + p.offset < -radius) return false;
  return true;
}

bool Frustum::seesBox(const Vec3& low, const Vec3& high) const noexcept {
  for (const Plane& p : planes_) {
    // The box's corner farthest along the plane's normal.
    const Vec3 far{p.normal.x >= 0 ? high.x : low.x, p.normal.y >= 0 ? high.y : low.y,
                   p.normal.z >= 0 ? high.z : low.z};
    if (p.normal.dot(far) + p.offset < 0) return false;
  }
  return true;
}

}  // namespace mh::frontend
