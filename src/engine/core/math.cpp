#include "engine/core/math.h"

#include <algorithm>
#include <numbers>

namespace mh {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Quat Quat::angleAxis(float degrees, const Vec3& axis) noexcept {
  const float half = degrees * kDegToRad * 0.5f;
  const Vec3 a = axis.normalized() * std::sin(half);
  return {a.x, a.y, a.z, std::cos(half)};
}

Quat Quat::fromEuler(const Vec3& d) noexcept {
  return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) noexcept {
  const Vec3 f = forward.normalized();
  if (f.length() < 0.5f) return {};
  Vec3 r = up.cross(f).normalized();
  if (r.length() < 0.5f) r = Vec3{1, 0, 0};
  const Vec3 u = f.cross(r);
  // Rotation matrix with columns r, u, f to quaternion.
  const float m00 = r.x, m11 = u.y, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

Quat Quat::normalized() const noexcept {
  const float l = std::sqrt(x * x + y * y + z * z + w * w);
  return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
}

Vec3 Quat::toEuler() const noexcept {
  // Inverse of yaw * pitch * roll.
  const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
  float pitch, yaw, roll;
  if (std::fabs(sinPitch) > 0.99999f) {
    pitch = std::copysign(std::numbers::pi_v<float> / 2, sinPitch);
    yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    roll = 0;
  } else {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg),
          wrapDegrees(roll * kRadToDeg)};
}

Quat slerp(Quat a, const Quat& b, float t) noexcept {
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (cosom < 0) {
    a = {-a.x, -a.y, -a.z, -a.w};
    cosom = -cosom;
  }
  float k0 = 1 - t, k1 = t;
  if (cosom < 0.9995f) {
    const float omega = std::acos(cosom);
    const float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
      .normalized();
}

}  // namespace mh
