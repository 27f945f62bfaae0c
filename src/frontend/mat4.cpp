#include "frontend/mat4.h"

#include <cmath>
#include <utility>

namespace mh::frontend {

Mat4 Mat4::pose(const Vec3& position, const Quat& rotation, const Vec3& scale) noexcept {
  const Vec3 x = rotation * Vec3{scale.x, 0, 0};
  const Vec3 y = rotation * Vec3{0, scale.y, 0};
  const Vec3 z = rotation * Vec3{0, 0, scale.z};
  Mat4 r;
  r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
         z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
  return r;
}

Mat4 Mat4::view(const Vec3& position, const Quat& rotation) noexcept {
  // The camera looks along its +z with +x to its right; OpenGL's eye looks down -z, so the
  // view mirrors the world's z (the world's axes are left-handed, the eye's right-handed).
  const Vec3 right = rotation * Vec3{1, 0, 0};
  const Vec3 up = rotation * Vec3{0, 1, 0};
  const Vec3 back = rotation * Vec3{0, 0, -1};
  Mat4 r;
  r.m = {right.x,
         up.x,
         back.x,
         0,
         right.y,
         up.y,
         back.y,
         0,
         right.z,
         up.z,
         back.z,
         0,
         -right.dot(position),
         -up.dot(position),
         -back.dot(position),
         1};
  return r;
}

Mat4 Mat4::perspective(float fovDegrees, float aspect, float nearClip, float farClip) noexcept {
  const float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
  Mat4 r;
  r.m = {f / aspect,
         0,
         0,
         0,
         0,
         f,
         0,
         0,
         0,
         0,
         (farClip + nearClip) / (nearClip - farClip),
         -1,
         0,
         0,
         2 * farClip * nearClip / (nearClip - farClip),
         0};
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const noexcept {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.m[c * 4 + row] = s;
    }
  return r;
}

Vec3 Mat4::transformPoint(const Vec3& p) const noexcept {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Mat4::inverse() const noexcept {
  // General 3x3 inverse of the linear part, then the translation.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
              i = m[10];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  const float s = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
  Mat4 r;
  r.m[0] = A * s;
  r.m[4] = -(b * i - c * h) * s;
  r.m[8] = (b * f - c * e) * s;
  r.m[1] = B * s;
  r.m[5] = (a * i - c * g) * s;
  r.m[9] = -(a * f - c * d) * s;
  r.m[2] = C * s;
  r.m[6] = -(a * h - b * g) * s;
  r.m[10] = (a * e - b * d) * s;
  const Vec3 t{m[12], m[13], m[14]};
  for (int row = 0; row < 3; ++row)
    r.m[12 + row] = -(r.m[row] * t.x + r.m[4 + row] * t.y + r.m[8 + row] * t.z);
  return r;
}

Mat4 Mat4::inverseProjective() const noexcept {
  // Gauss-Jordan elimination with partial pivoting on [M | I].
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = at(r, c);
      a[r][c + 4] = r == c ? 1 : 0;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-30) return {};
    for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    const double d = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[c * 4 + r] = static_cast<float>(a[r][c + 4]);
  return out;
}

}  // namespace mh::frontend
