#pragma once
// Triangles in world space with a colour at each corner, in one static GL buffer drawn with
// one call: the frame-time benchmark's baseline, what the triangles of a frame cost at the
// least, with no instancing, no state changes between meshes and no user interface.

#include <vector>

#include "engine/core/math.h"
#include "frontend/gl.h"

namespace mh::frontend {

/// A corner of a merged triangle.
struct ColouredVertex {
  Vec3 position;  // world, m
  Vec3 normal;    // unit, world
  Color color;    // rgba, 0..1
};

class MergedFrame {
 public:
  /// Uploads `vertices`, three a triangle, once.
  explicit MergedFrame(const std::vector<ColouredVertex>& vertices);
  ~MergedFrame();
  MergedFrame(const MergedFrame&) = delete;
  MergedFrame& operator=(const MergedFrame&) = delete;

  /// Draws every triangle in one call with the objects' program in use: each corner's colour
  /// takes the place of an instance's, and the instance's pose reads as none.
  void draw() const;
  [[nodiscard]] int triangles() const noexcept { return count_ / 3; }

 private:
  GLuint vao_ = 0, buffer_ = 0;
  GLsizei count_ = 0;  // vertices
};

}  // namespace mh::frontend
