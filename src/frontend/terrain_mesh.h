#pragma once
// The drawn ground of a terrain collider, sampled from the collider's own heights, so what is
// seen is what is driven on. It is cut into square chunks; each chunk is drawn at a detail
// level chosen by its distance from the camera (every sample near by, every 2nd, 4th or 8th
// further off), with skirts hanging from its edges so that neighbours of different detail
// show no cracks. Chunks outside the view are not drawn. Each vertex carries what the ground
// is there: the way to the nearest point of the road's centre line, which blends true
// between vertices metres apart, so that the road's edges and wheel tracks come out sharp
// (packed dirt); the pads the collider levels (worn grass); patches of the grass. A pixel of
// ground takes a single texture read, the fine detail.

#include <memory>
#include <vector>

#include "frontend/frustum.h"
#include "frontend/gl.h"
#include "frontend/merged_frame.h"
#include "frontend/mesh_data.h"

namespace mh {
class TerrainCollider;
}

namespace mh::frontend {

class TerrainMesh {
 public:
  /// Builds the chunks from the collider's heights as they are now.
  explicit TerrainMesh(const TerrainCollider& terrain);
  ~TerrainMesh();
  TerrainMesh(const TerrainMesh&) = delete;
  TerrainMesh& operator=(const TerrainMesh&) = delete;

  /// A chunk to draw, and the detail level to draw it at.
  struct Drawn {
    int chunk = 0;
    int level = 0;
    float distance = 0;  ///< from the camera, in chunk spans
  };
  /// The chunks `frustum` may see (in world space: `model` is the terrain object's pose)
  /// nearer than `farthest` m, each at the detail `cameraLocal` (the camera in the terrain's
  /// space) calls for, nearest first.
  [[nodiscard]] std::vector<Drawn> select(const Frustum& frustum, const Mat4& model,
                                          const Vec3& cameraLocal, float farthest) const;
  /// Draws them; answers the triangles drawn. The terrain shader must be in use; each
  /// chunk's longest triangle edge at its level, m, goes to its uniform at `cellDiagonal`.
  int draw(const std::vector<Drawn>& chunks, GLint cellDiagonal) const;
  /// Appends the triangles of `chunks` to `out`, through `model` into world space, coloured.
  void appendTriangles(const std::vector<Drawn>& chunks, const Mat4& model, const Color& color,
                       std::vector<ColouredVertex>& out) const;
  /// What the ground is at a vertex (vertex attributes 2 and 3).
  struct Ground {
    float toRoadX = 0, toRoadZ = 0;  ///< to the nearest point of the road's centre line, m
    float roadDistance = 0;          ///< the length of that, m
    float pad = 0;                   ///< 1 inside a pad, fading to 0 over 3 m at its edge
    float grass = 0;                 ///< the grass's brightness, 0..1 (patches of noise)
    float dry = 0;                   ///< how dry the grass is, 0..1
  };
  /// What the ground of `terrain` is at (x, z) in its own space. The ways to the road of two
  /// points blend linearly into the way of any point between them wherever both lead to the
  /// same straight stretch or the same end of the road.
  [[nodiscard]] static Ground groundAt(const TerrainCollider& terrain, float x, float z) noexcept;

  static constexpr int kChunkCells = 32;  ///< cells a chunk side (fewer at the far edges)
  static constexpr int kLevels = 4;       ///< detail levels: every 1st, 2nd, 4th, 8th sample

 private:
  struct Chunk {
    GLuint vao = 0, vertexBuffer = 0, groundBuffer = 0, indexBuffer = 0;
    GLsizei levelStart[kLevels] = {};    // first index of each level
    GLsizei levelCount[kLevels] = {};    // indices of each level
    Vec3 low, high;                      // bounds in the terrain's space, m
    std::vector<Vertex> vertices;        // what the buffers hold: the grid, then the skirts
    std::vector<std::uint32_t> indices;  // every level's, one after the other
  };
  void buildChunk(const TerrainCollider& terrain, int i0, int j0, int cellsX, int cellsZ);

  std::vector<Chunk> chunks_;
  float cellDiagonal_ = 1;  // m across a cell of the finest level
  float chunkSpan_ = 1;     // m a full chunk covers
};

}  // namespace mh::frontend
