#pragma once
// A 4x4 matrix of floats for drawing: column-major as OpenGL reads it (m[column * 4 + row]),
// acting on column vectors.

#include <array>

#include "engine/core/math.h"

namespace mh::frontend {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  /// Translation, then rotation, then scale applied to a point: T * R * S.
  [[nodiscard]] static Mat4 pose(const Vec3& position, const Quat& rotation,
                                 const Vec3& scale = {1, 1, 1}) noexcept;
  /// The view of a camera at `position` turned by `rotation`, looking along its +z.
  [[nodiscard]] static Mat4 view(const Vec3& position, const Quat& rotation) noexcept;
  /// Perspective projection: vertical field of view in degrees, width / height, clip
  /// distances in m.
  [[nodiscard]] static Mat4 perspective(float fovDegrees, float aspect, float nearClip,
                                        float farClip) noexcept;

  [[nodiscard]] float at(int row, int column) const noexcept { return m[column * 4 + row]; }
  Mat4 operator*(const Mat4& o) const noexcept;
  [[nodiscard]] Vec3 transformPoint(const Vec3& p) const noexcept;
  /// The inverse of a pose or view (rotation and translation, any scale).
  [[nodiscard]] Mat4 inverse() const noexcept;
  /// The inverse of any invertible matrix (a view-projection).
  [[nodiscard]] Mat4 inverseProjective() const noexcept;
};

}  // namespace mh::frontend
