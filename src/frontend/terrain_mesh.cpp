#include "frontend/terrain_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/physics/terrain_collider.h"
#include "frontend/mesh_data.h"

namespace mh::frontend {
namespace {

constexpr int kMaskSize = 512;    // mask texels a side
constexpr float kRoadReach = 16;  // m from a road's centre line that the mask tells apart

float texelCentre(int i, float texel, float size) noexcept {
  return -size / 2 + (static_cast<float>(i) + 0.5f) * texel;
}

std::uint8_t unit(float v) noexcept {
  return static_cast<std::uint8_t>(std::lround(255 * std::clamp(v, 0.0f, 1.0f)));
}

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

float segmentDistance(float px, float pz, const Vec2& a, const Vec2& b) noexcept {
  const float dx = b.x - a.x, dz = b.y - a.y;
  const float len2 = dx * dx + dz * dz;
  const float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.y) * dz) / len2, 0.0f, 1.0f) : 0;
  return std::hypot(px - (a.x + t * dx), pz - (a.y + t * dz));
}

// The sample positions along one side at a detail step: 0, step, 2 step, ..., always the end.
std::vector<int> stops(int cells, int step) {
  std::vector<int> out;
  for (int k = 0; k < cells; k += step) out.push_back(k);
  out.push_back(cells);
  return out;
}

}  // namespace

TerrainMesh::TerrainMesh(const TerrainCollider& terrain) : size_(terrain.size) {
  const int cells = terrain.samples() - 1;
  chunkSpan_ = std::max(terrain.spacing().x, terrain.spacing().y) * kChunkCells;
  for (int j0 = 0; j0 < cells; j0 += kChunkCells)
    for (int i0 = 0; i0 < cells; i0 += kChunkCells)
      buildChunk(terrain, i0, j0, std::min(kChunkCells, cells - i0),
                 std::min(kChunkCells, cells - j0));
  buildMask(terrain);
}

TerrainMesh::~TerrainMesh() {
  for (Chunk& c : chunks_) {
    glDeleteBuffers(1, &c.indexBuffer);
    glDeleteBuffers(1, &c.vertexBuffer);
    glDeleteVertexArrays(1, &c.vao);
  }
  glDeleteTextures(1, &mask_);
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
  const int rowLength = cellsX + 1;
  for (int j = 0; j <= cellsZ; ++j)
    for (int i = 0; i <= cellsX; ++i) {
      const Vec3 p = place(i0 + i, j0 + j);
      // Central differences over the whole field, so that chunks agree at their edges.
      const float dx = (height(i0 + i + 1, j0 + j) - height(i0 + i - 1, j0 + j)) / (2 * step.x);
      const float dz = (height(i0 + i, j0 + j + 1) - height(i0 + i, j0 + j - 1)) / (2 * step.y);
      vertices.push_back({p, Vec3{-dx, 1, -dz}.normalized()});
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
  glGenBuffers(1, &c.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, c.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glGenBuffers(1, &c.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  c.vertices = std::move(vertices);
  c.indices = std::move(indices);
  chunks_.push_back(std::move(c));
}

void TerrainMesh::buildMask(const TerrainCollider& terrain) {
  // Distances to the road's centre line and to the pads, worked out near each only.
  constexpr std::size_t kMaskCells = std::size_t{kMaskSize} * kMaskSize;
  std::vector<float> road(kMaskCells, 1e9f), pad(kMaskCells, 1e9f);
  const float texelX = terrain.size.x / kMaskSize, texelZ = terrain.size.y / kMaskSize;
  const float reach = kRoadReach + 2;
  auto visit = [&](float x0, float z0, float x1, float z1, auto&& distance,
                   std::vector<float>& into) {
    const int ia = std::max(0, static_cast<int>((x0 + terrain.size.x / 2) / texelX));
    const int ib =
        std::min(kMaskSize - 1, static_cast<int>((x1 + terrain.size.x / 2) / texelX) + 1);
    const int ja = std::max(0, static_cast<int>((z0 + terrain.size.y / 2) / texelZ));
    const int jb =
        std::min(kMaskSize - 1, static_cast<int>((z1 + terrain.size.y / 2) / texelZ) + 1);
    for (int j = ja; j <= jb; ++j)
      for (int i = ia; i <= ib; ++i) {
        float& d = into[static_cast<std::size_t>(j) * kMaskSize + static_cast<std::size_t>(i)];
        d = std::min(d, distance(texelCentre(i, texelX, terrain.size.x),
                                 texelCentre(j, texelZ, terrain.size.y)));
      }
  };
  for (std::size_t k = 0; k + 1 < terrain.road.size() || (k == 0 && terrain.road.size() == 1);
       ++k) {
    const Vec2 a = terrain.road[k], b = terrain.road[std::min(k + 1, terrain.road.size() - 1)];
    visit(
        std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
        std::max(a.y, b.y) + reach, [&](float x, float z) { return segmentDistance(x, z, a, b); },
        road);
  }
  for (const Vec3& p : terrain.pads)
    visit(
        p.x - p.z - 4, p.y - p.z - 4, p.x + p.z + 4, p.y + p.z + 4,
        [&](float x, float z) { return std::hypot(x - p.x, z - p.y) - p.z; }, pad);
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(kMaskSize * kMaskSize * 4), 0);
  for (int j = 0; j < kMaskSize; ++j)
    for (int i = 0; i < kMaskSize; ++i) {
      const auto t = static_cast<std::size_t>(j) * kMaskSize + static_cast<std::size_t>(i);
      const float x = texelCentre(i, texelX, terrain.size.x);
      const float z = texelCentre(j, texelZ, terrain.size.y);
      // A distance, not a blend, so that the shader draws the road's edge and its wheel
      // tracks sharper than a texel.
      texels[t * 4] = unit(road[t] / kRoadReach);
      // A pad: full inside, fading over three metres at its edge.
      texels[t * 4 + 1] = unit(0.5f - pad[t] / 3.0f);
      // Patches of the grass, broad and smaller: its brightness, and where it has dried.
      const float broad =
          patchNoise(x / 90, z / 90, 7) * 0.7f + patchNoise(x / 30, z / 30, 8) * 0.3f;
      texels[t * 4 + 2] = unit(broad * (1 - 0.2f * patchNoise(x / 18, z / 18, 9)));
      texels[t * 4 + 3] = unit((broad - 0.55f) / 0.25f);
    }
  glGenTextures(1, &mask_);
  glBindTexture(GL_TEXTURE_2D, mask_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMaskSize, kMaskSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // No mip levels: a texel is metres wide, larger than a pixel short of the fog, and without
  // them a software rasteriser reads the texture without working out a level at each pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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

int TerrainMesh::draw(const std::vector<Drawn>& chunks) const {
  int triangles = 0;
  for (const Drawn& d : chunks) {
    const Chunk& c = chunks_[static_cast<std::size_t>(d.chunk)];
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
