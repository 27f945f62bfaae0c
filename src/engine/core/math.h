#pragma once
// Small value types for positions, rotations and colours. World units are metres; angles
// given in degrees are Euler angles applied as roll (z), then pitch (x), then yaw (y).

#include <cmath>

namespace mh {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  Vec3 operator+(const Vec3& o) const noexcept { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const noexcept { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const noexcept { return {x * s, y * s, z * s}; }
  Vec3 operator-() const noexcept { return {-x, -y, -z}; }
  Vec3& operator+=(const Vec3& o) noexcept { return *this = *this + o; }
  Vec3& operator-=(const Vec3& o) noexcept { return *this = *this - o; }
  [[nodiscard]] float dot(const Vec3& o) const noexcept { return x * o.x + y * o.y + z * o.z; }
  [[nodiscard]] Vec3 cross(const Vec3& o) const noexcept {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  [[nodiscard]] float length() const noexcept { return std::sqrt(dot(*this)); }
  [[nodiscard]] Vec3 normalized() const noexcept {
    const float l = length();
    return l > 1e-9f ? *this * (1.0f / l) : Vec3{};
  }
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  /// Rotation from Euler angles in degrees (z first, then x, then y).
  [[nodiscard]] static Quat fromEuler(const Vec3& degrees) noexcept;
  /// Rotation of `degrees` about a unit axis.
  [[nodiscard]] static Quat angleAxis(float degrees, const Vec3& axis) noexcept;
  /// Rotation that faces `forward` (+z) with `up` as near to +y as it can.
  [[nodiscard]] static Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0}) noexcept;

  /// Euler angles in degrees, each in [0, 360).
  [[nodiscard]] Vec3 toEuler() const noexcept;
  [[nodiscard]] Quat inverse() const noexcept { return {-x, -y, -z, w}; }
  [[nodiscard]] Quat normalized() const noexcept;
  Quat operator*(const Quat& o) const noexcept {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(const Vec3& v) const noexcept {
    const Vec3 u{x, y, z};
    const Vec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
  }
  friend bool operator==(const Quat&, const Quat&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

[[nodiscard]] inline float lerp(float a, float b, float t) noexcept { return a + (b - a) * t; }
[[nodiscard]] inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) noexcept {
  return a + (b - a) * t;
}
/// Spherical interpolation between two rotations, t in 0..1.
[[nodiscard]] Quat slerp(Quat a, const Quat& b, float t) noexcept;

}  // namespace mh
