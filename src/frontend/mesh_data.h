#pragma once
// The geometry of the primitive meshes, built on the CPU: each fills a 1 m box centred on its
// object's origin at scale 1 (the plane lies flat, 1 m square), so an object's scale is the
// size it shows. The round ones come in detail levels: fewer segments for far objects.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace mh::frontend {

struct Vertex {
  Vec3 position;  // object space, m
  Vec3 normal;    // unit, object space
};

class MeshData {
 public:
  [[nodiscard]] static MeshData box();
  [[nodiscard]] static MeshData plane();
  /// Upright (along y), `segments` around (3 or more); caps flat.
  [[nodiscard]] static MeshData cylinder(int segments);
  /// `segments` around (3 or more) and `rings` from pole to pole (2 or more).
  [[nodiscard]] static MeshData sphere(int segments, int rings);
  /// Upright: a cylinder of half the height between two half-spheres.
  [[nodiscard]] static MeshData capsule(int segments, int rings);
  /// The quad a blob shadow or a particle is drawn on: x and y from -0.5 to 0.5, facing +z.
  [[nodiscard]] static MeshData quad();

  [[nodiscard]] int triangleCount() const noexcept { return static_cast<int>(indices.size() / 3); }

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle, counter-clockwise seen from outside

 private:
  void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal);
  void addRoundBand(int segments, int rings, float capHeight, float bodyHalfHeight);
};

}  // namespace mh::frontend
