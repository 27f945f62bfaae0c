#pragma once
// A mesh in GL buffers: its vertices (position, normal) and triangles, drawn once or as many
// instances, each instance reading its pose and looks from a shared instance buffer.

#include <cstddef>

#include "frontend/gl.h"
#include "frontend/mesh_data.h"

namespace mh::frontend {

/// What one drawn instance carries, laid out as the shaders read it.
struct Instance {
  float row[3][4];  // the object's world matrix, top three rows (m)
  Color color;      // rgba, 0..1
  float extra[4];   // texture offset u, v; unlit (1) or lit (0); shininess 0..1
};

class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// Draws `count` instances read from `buffer` from byte `offset` on.
  void drawInstances(GLuint buffer, std::size_t offset, int count) const;
  /// Draws the mesh once (no instance data).
  void draw() const;
  [[nodiscard]] int triangles() const noexcept { return indexCount_ / 3; }

 private:
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace mh::frontend
