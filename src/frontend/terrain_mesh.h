#pragma once
// The drawn ground of a terrain collider, sampled from the collider's own heights, so what is
// seen is what is driven on. It is cut into square chunks; each chunk is drawn at a detail
// level chosen by its distance from the camera (every sample near by, every 2nd, 4th or 8th
// further off), with skirts hanging from its edges so that neighbours of different detail
// show no cracks. Chunks outside the view are not drawn. The road and the pads the collider
// levels are written into a mask the terrain shader reads (packed dirt with wheel tracks,
// worn grass), with patches of the grass, so that a pixel of ground takes two texture reads.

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
  /// Draws them; answers the triangles drawn. The terrain shader must be in use with the
  /// mask bound.
  int draw(const std::vector<Drawn>& chunks) const;
  /// Appends the triangles of `chunks` to `out`, through `model` into world space, coloured.
  void appendTriangles(const std::vector<Drawn>& chunks, const Mat4& model, const Color& color,
                       std::vector<ColouredVertex>& out) const;
  /// The mask over the terrain's extent: red, the distance to the road's centre line over
  /// 16 m (1: that far or more); green, a pad (1 inside); blue, the grass's brightness and
  /// alpha, how dry it is (patches of noise).
  [[nodiscard]] GLuint mask() const noexcept { return mask_; }
  /// The terrain's extent in its own space (x, z), m.
  [[nodiscard]] Vec2 size() const noexcept { return size_; }

  static constexpr int kChunkCells = 32;  ///< cells a chunk side (fewer at the far edges)
  static constexpr int kLevels = 4;       ///< detail levels: every 1st, 2nd, 4th, 8th sample

 private:
  struct Chunk {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei levelStart[kLevels] = {};    // first index of each level
    GLsizei levelCount[kLevels] = {};    // indices of each level
    Vec3 low, high;                      // bounds in the terrain's space, m
    std::vector<Vertex> vertices;        // what the buffers hold: the grid, then the skirts
    std::vector<std::uint32_t> indices;  // every level's, one after the other
  };
  void buildChunk(const TerrainCollider& terrain, int i0, int j0, int cellsX, int cellsZ);
  void buildMask(const TerrainCollider& terrain);

  std::vector<Chunk> chunks_;
  GLuint mask_ = 0;
  Vec2 size_;
  float chunkSpan_ = 1;  // m a full chunk covers
};

}  // namespace mh::frontend
