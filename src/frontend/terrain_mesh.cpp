#include "frontend/terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/physics/terrain_collider.h"
#include "frontend/mesh_data.h"

namespace mh::frontend {
namespace {

constexpr float kNoRoad = 1e4f;  // m: the distance to the road where there is none

float unit(float v) noexcept { return std::clamp(v, 0.0f, 1.0f); }

// Smooth value noise in [0, 1), one lattice cell per unit.
float patchNoise(float x, float z, int seed) noexcept {
  auto lattice = [seed](int i, int j) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u +
                      static_cast<std::uint32_t>(j) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
  };
  const float fx = std::floor(x), fz = std::floor(z);
  const int i = static_cast<int>(fx), j = static_cast<int>(fz);
  float u = x - fx, v = z - fz;
  u = u * u * (3 - 2 * u);
  v = v * v * (3 - 2 * v);
  const float top = lerp(lattice(i, j), lattice(i + 1, j), u);
  return lerp(top, lerp(lattice(i, j + 1), lattice(i + 1, j + 1), u), v);
}

// The way from (px, pz) to the nearest point of the road's centre line, m, or far off when
// there is no road.
Vec2 toRoad(float px, float pz, const std::vector<Vec2>& road) noexcept {
  Vec2 best{kNoRoad, kNoRoad};
  if (road.empty()) return best;
  float bestDistance = std::hypot(best.x, best.y);
  const std::size_t segments = std::max<std::size_t>(road.size() - 1, 1);  // a lone point: one
  for (std::size_t k = 0; k < segments; ++k) {
    const Vec2 a = road[k], b = road[std::min(k + 1, road.size() - 1)];
    const float dx = b.x - a.x, dz = b.y - a.y;
    const float len2 = dx * dx + dz * dz;
    const float t =
        len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.y) * dz) / len2, 0.0f, 1.0f) : 0;
    const Vec2 way{a.x + t * dx - px, a.y + t * dz - pz};
    const float d = std::hypot(way.x, way.y);
    if (d < bestDistance) {
      best = way;
      bestDistance = d;
    }
  }
  return best;
}

// A new GL buffer holding `data` for good, left bound at `target`.
template <class T>
GLuint staticBuffer(GLenum target, const std::vector<T>& data) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
               GL_STATIC_DRAW);
  return buffer;
}

// The sample positions along one side at a detail step: 0, step, 2 step, ..., always the end.
std::vector<int> stops(int cells, int step) {
  std::vector<int> out;
  for (int k = 0; k < cells; k += step) out.push_back(k);
  out.push_back(cells);
  return out;
}

}  // namespace

TerrainMesh::Ground TerrainMesh::groundAt(const TerrainCollider& terrain, float x,
                                          float z) noexcept {
  Ground g;
  const Vec2 way = toRoad(x, z, terrain.road);
  g.toRoadX = way.x;
  g.toRoadZ = way.y;
  g.roadDistance = std::hypot(way.x, way.y);
  float pad = kNoRoad;
  for (const Vec3& p : terrain.pads) pad = std::min(pad, std::hypot(x - p.x, z - p.y) - p.z);
  // Full inside a pad, fading over three metres at its edge.
  g.pad = unit(0.5f - pad / 3.0f);
  // Patches of the grass, broad and smaller: its brightness, and where it has dried.
  const float broad = patchNoise(x / 90, z / 90, 7) * 0.7f + patchNoise(x / 30, z / 30, 8) * 0.3f;
  g.grass = unit(broad * (1 - 0.2f * patchNoise(x / 18, z / 18, 9)));
  g.dry = unit((broad - 0.55f) / 0.25f);
  return g;
}

TerrainMesh::TerrainMesh(const TerrainCollider& terrain) {
  const int cells = terrain.samples() - 1;
  chunkSpan_ = std::max(terrain.spacing().x, terrain.spacing().y) * kChunkCells;
  for (int j0 = 0; j0 < cells; j0 += kChunkCells)
    for (int i0 = 0; i0 < cells; i0 += kChunkCells)
      buildChunk(terrain, i0, j0, std::min(kChunkCells, cells - i0),
                 std::min(kChunkCells, cells - j0));
  cellDiagonal_ = std::hypot(terrain.spacing().x, terrain.spacing().y);
}

TerrainMesh::~TerrainMesh() {
  for (Chunk& c : chunks_) {
    glDeleteBuffers(1, &c.indexBuffer);
    glDeleteBuffers(1, &c.groundBuffer);
    glDeleteBuffers(1, &c.vertexBuffer);
    glDeleteVertexArrays(1, &c.vao);
  }
}

void TerrainMesh::buildChunk(const TerrainCollider& terrain, int i0, int j0, int cellsX,
                             int cellsZ) {
  const std::vector<float>& h = terrain.heights();
  const int n = terrain.samples();
  const Vec2 step = terrain.spacing();
  auto height = [&](int i, int j) {
    i = std::clamp(i, 0, n - 1);
    j = std::clamp(j, 0, n - 1);
    return h[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) +
             static_cast<std::size_t>(i)];
  };
  auto place = [&](int i, int j) {
    return Vec3{-terrain.size.x / 2 + static_cast<float>(i) * step.x, height(i, j),
                -terrain.size.y / 2 + static_cast<float>(j) * step.y};
  };
  Chunk c;
  c.low = {1e30f, 1e30f, 1e30f};
  c.high = {-1e30f, -1e30f, -1e30f};
  std::vector<Vertex> vertices;
  std::vector<Ground> ground;  // at each vertex
  const int rowLength = cellsX + 1;
  for (int j = 0; j <= cellsZ; ++j)
    for (int i = 0; i <= cellsX; ++i) {
      const Vec3 p = place(i0 + i, j0 + j);
      // Central differences over the whole field, so that chunks agree at their edges.
      const float dx = (height(i0 + i + 1, j0 + j) - height(i0 + i - 1, j0 + j)) / (2 * step.x);
      const float dz = (height(i0 + i, j0 + j + 1) - height(i0 + i, j0 + j - 1)) / (2 * step.y);
      vertices.push_back({p, Vec3{-dx, 1, -dz}.normalized()});
      ground.push_back(groundAt(terrain, p.x, p.z));
      c.low = {std::min(c.low.x, p.x), std::min(c.low.y, p.y), std::min(c.low.z, p.z)};
      c.high = {std::max(c.high.x, p.x), std::max(c.high.y, p.y), std::max(c.high.z, p.z)};
    }
  auto gridIndex = [&](int i, int j) { return static_cast<std::uint32_t>(j * rowLength + i); };
  // Skirts: a copy of each edge sample hung below it, deep enough to cover the largest
  // difference a coarser neighbour can show.
  const float skirt = std::max(2.0f, (c.high.y - c.low.y) * 0.5f + 1.0f);
  std::vector<std::uint32_t> indices;
  for (int level = 0; level < kLevels; ++level) {
    c.levelStart[level] = static_cast<GLsizei>(indices.size());
    const int s = 1 << level;
    const std::vector<int> xs = stops(cellsX, s), zs = stops(cellsZ, s);
    for (std::size_t b = 0; b + 1 < zs.size(); ++b)
      for (std::size_t a = 0; a + 1 < xs.size(); ++a) {
        const std::uint32_t p00 = gridIndex(xs[a], zs[b]), p10 = gridIndex(xs[a + 1], zs[b]);
        const std::uint32_t p01 = gridIndex(xs[a], zs[b + 1]),
                            p11 = gridIndex(xs[a + 1], zs[b + 1]);
        // Split from (1, 0) to (0, 1), as the collision shape is.
        indices.insert(indices.end(), {p00, p01, p10, p10, p01, p11});
      }
    // One skirt strip per edge, from the surface's edge down to its hung copy.
    auto edge = [&](const std::vector<int>& along, bool alongX, int fixed, bool flip) {
      for (std::size_t k = 0; k + 1 < along.size(); ++k) {
        const std::uint32_t a = alongX ? gridIndex(along[k], fixed) : gridIndex(fixed, along[k]);
        const std::uint32_t b =
            alongX ? gridIndex(along[k + 1], fixed) : gridIndex(fixed, along[k + 1]);
        const auto da = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({vertices[a].position - Vec3{0, skirt, 0}, vertices[a].normal});
        vertices.push_back({vertices[b].position - Vec3{0, skirt, 0}, vertices[b].normal});
        ground.push_back(ground[a]);
        ground.push_back(ground[b]);
        const std::uint32_t db = da + 1;
        // Facing out of the chunk: a gap to a coarser neighbour is seen from its side.
        if (flip)
          indices.insert(indices.end(), {a, da, b, b, da, db});
        else
          indices.insert(indices.end(), {a, b, da, b, db, da});
      }
    };
    edge(xs, true, 0, false);
    edge(xs, true, cellsZ, true);
    edge(zs, false, 0, true);
    edge(zs, false, cellsX, false);
    c.levelCount[level] = static_cast<GLsizei>(indices.size()) - c.levelStart[level];
  }
  c.low.y -= skirt;
  glGenVertexArrays(1, &c.vao);
  glBindVertexArray(c.vao);
  c.vertexBuffer = staticBuffer(GL_ARRAY_BUFFER, vertices);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  c.groundBuffer = staticBuffer(GL_ARRAY_BUFFER, ground);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Ground), nullptr);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Ground),
                        reinterpret_cast<const void*>(offsetof(Ground, pad)));
  c.indexBuffer = staticBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBindVertexArray(0);
  c.vertices = std::move(vertices);
  c.indices = std::move(indices);
  chunks_.push_back(std::move(c));
}

std::vector<TerrainMesh::Drawn> TerrainMesh::select(const Frustum& frustum, const Mat4& model,
                                                    const Vec3& cameraLocal, float farthest) const {
  std::vector<Drawn> out;
  for (std::size_t k = 0; k < chunks_.size(); ++k) {
    const Chunk& c = chunks_[k];
    // The chunk's world bounds: its corners through the terrain's pose.
    Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 p =
          model.transformPoint({corner & 1 ? c.high.x : c.low.x, corner & 2 ? c.high.y : c.low.y,
                                corner & 4 ? c.high.z : c.low.z});
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    if (!frustum.seesBox(low, high)) continue;
    const Vec3 nearest{std::clamp(cameraLocal.x, c.low.x, c.high.x),
                       std::clamp(cameraLocal.y, c.low.y, c.high.y),
                       std::clamp(cameraLocal.z, c.low.z, c.high.z)};
    const float metres = (nearest - cameraLocal).length();
    if (metres > farthest) continue;
    const float d = metres / chunkSpan_;
    out.push_back({static_cast<int>(k), d < 0.45f ? 0 : d < 1.2f ? 1 : d < 2.5f ? 2 : 3, d});
  }
  // Nearest first: what a near hill hides behind it fails the depth test before it is shaded.
  std::sort(out.begin(), out.end(),
            [](const Drawn& a, const Drawn& b) { return a.distance < b.distance; });
  return out;
}

int TerrainMesh::draw(const std::vector<Drawn>& chunks, GLint cellDiagonal) const {
  int triangles = 0;
  for (const Drawn& d : chunks) {
    const Chunk& c = chunks_[static_cast<std::size_t>(d.chunk)];
    glUniform1f(cellDiagonal, cellDiagonal_ * static_cast<float>(1 << d.level));
    glBindVertexArray(c.vao);
    glDrawElements(GL_TRIANGLES, c.levelCount[d.level], GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(c.levelStart[d.level]) *
                                                 sizeof(std::uint32_t)));
    triangles += c.levelCount[d.level] / 3;
  }
  glBindVertexArray(0);
  return triangles;
}

void TerrainMesh::appendTriangles(const std::vector<Drawn>& chunks, const Mat4& model,
                                  const Color& color, std::vector<ColouredVertex>& out) const {
  for (const Drawn& d : chunks) {
    const Chunk& c = chunks_[static_cast<std::size_t>(d.chunk)];
    const auto first = static_cast<std::size_t>(c.levelStart[d.level]);
    const auto count = static_cast<std::size_t>(c.levelCount[d.level]);
    for (std::size_t k = first; k < first + count; ++k) {
      const Vertex& v = c.vertices[c.indices[k]];
      const Vec3 normal = model.transformPoint(v.normal) - model.transformPoint({});
      out.push_back({model.transformPoint(v.position), normal.normalized(), color});
    }
  }
}

}  // namespace mh::frontend
