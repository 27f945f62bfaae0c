/*
 * Generates a square grid of ground heights from a seed and a few designer values, and answers
 * height queries from it. Each sample is layered value noise, scaled by the hill height and
 * pressed down to zero on pads and roads. The grid is built when heights are first asked for and
 * then kept, so edited designer values other than the resolution show only after generate() is
 * called. Queries by world point turn the point into the object's space and interpolate inside one
 * triangle of a cell.
 */
#include "engine/physics/terrain_collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"

namespace mh {
namespace {

// A value in [0, 1) for each lattice point, the same on every machine for the same seed.
float lattice(int x, int z, int seed) noexcept {
  // Unsigned arithmetic wraps on overflow by definition, so negative coordinates and large
  // products give the same bits everywhere.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(z) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216 and
  // does not round up to 1.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

// Eases from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
// 0.25 gives 0.15625.
float smooth(float t) noexcept { return t * t * (3 - 2 * t); }

// Smooth value noise, [0, 1), one lattice cell per unit.
float valueNoise(float x, float z, int seed) noexcept {
  // Floor, unlike a plain cast, rounds negatives down: x = -0.25 falls in cell -1 at fraction
  // 0.75, so the noise runs on smoothly across zero.
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  const float u = smooth(x - fx), v = smooth(z - fz);
  const float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
  const float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
  return lerp(lerp(a, b, u), lerp(c, d, u), v);
}

float distanceToSegment(float px, float pz, const Vec2& a, const Vec2& b) noexcept {
  const float dx = b.x - a.x, dz = b.y - a.y;
  const float len2 = dx * dx + dz * dz;
  // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4)
  // measures 5 m from the end. Two equal points give t = 0, the distance to a, without dividing by
  // zero.
  const float t = len2 > 0 ? std::clamp(((px - a.x) * dx + (pz - a.y) * dz) / len2, 0.0f, 1.0f) : 0;
  const float ex = px - (a.x + t * dx), ez = pz - (a.y + t * dz);
  return std::sqrt(ex * ex + ez * ez);
}

}  // namespace

void TerrainCollider::describe(Describe<TerrainCollider>& d) {
  describeCollider(d);
  d.field("isTrigger", &TerrainCollider::isTrigger_)
      .field("size", &TerrainCollider::size)
      .field("resolution", &TerrainCollider::resolution)
      .field("hillHeight", &TerrainCollider::hillHeight)
      .field("hillSize", &TerrainCollider::hillSize)
      .field("seed", &TerrainCollider::seed)
      .field("pads", &TerrainCollider::pads)
      .field("road", &TerrainCollider::road)
      .field("roadWidth", &TerrainCollider::roadWidth)
      .field("flatBlend", &TerrainCollider::flatBlend);
  d.check([](const TerrainCollider& t) -> std::string {
    if (!(std::isfinite(t.size.x) && std::isfinite(t.size.y) && t.size.x > 0 && t.size.y > 0))
      return "size: expected x and z above 0 m";
    if (t.resolution < 2 || t.resolution > 1025) return "resolution: expected 2 to 1025 samples";
    if (!(std::isfinite(t.hillHeight) && t.hillHeight >= 0))
      return "hillHeight: expected 0 m or more";
    if (!(std::isfinite(t.hillSize) && t.hillSize > 0)) return "hillSize: expected above 0 m";
    for (std::size_t i = 0; i < t.pads.size(); ++i)
      if (!(t.pads[i].z > 0)) return "pads[" + std::to_string(i) + "]: expected a radius above 0 m";
    if (!(std::isfinite(t.roadWidth) && t.roadWidth >= 0)) return "roadWidth: expected 0 m or more";
    if (!(std::isfinite(t.flatBlend) && t.flatBlend >= 0)) return "flatBlend: expected 0 m or more";
    return "";
  });
}

Vec2 TerrainCollider::spacing() const noexcept {
  // There is one cell fewer than samples: 129 samples over 200 m are 1.5625 m apart. The lower
  // bound keeps the divisor at 1 or more.
  const float cells = static_cast<float>(std::max(resolution, 2) - 1);
  return {size.x / cells, size.y / cells};
}

// The scene generator stands scenery on the same hills (tools/gameplay_scene/geometry.py): the
// tests hold both to the heights of tests/assets/physics/terrain_heights.json.
float TerrainCollider::generatedHeight(float x, float z) const noexcept {
  if (!(hillHeight > 0)) return 0;
  // Three octaves of noise, normalised to [0, 1).
  const float s = hillSize > 0 ? hillSize : 1;
  // The weights 1, 0.5 and 0.25 add up to 1.75, hence the divisor. Each octave has its own seed so
  // that their patterns differ.
  const float n =
      (valueNoise(x / s, z / s, seed) + 0.5f * valueNoise(2 * x / s, 2 * z / s, seed + 1) +
       0.25f * valueNoise(4 * x / s, 4 * z / s, seed + 2)) /
      1.75f;
  // Negative inside flat ground. With no pads or road it stays huge, which leaves the hills at
  // full height. In a pad, y holds the z coordinate and z the radius.
  float flat = std::numeric_limits<float>::max();  // distance to the nearest flat ground, m
  for (const Vec3& pad : pads) flat = std::min(flat, std::hypot(x - pad.x, z - pad.y) - pad.z);
  // A single point has no segment for the loop below, so it becomes a disc as wide as the road.
  if (road.size() == 1)
    flat = std::min(flat, std::hypot(x - road[0].x, z - road[0].y) - roadWidth / 2);
  for (std::size_t i = 1; i < road.size(); ++i)
    flat = std::min(flat, distanceToSegment(x, z, road[i - 1], road[i]) - roadWidth / 2);
  float rise = 1;
  // With a blend of 8 m, a point 2 m outside a pad gets smooth(0.25), about 16 % of its hill.
  // Testing for flat ground first means a blend of 0 gives a sharp edge and no division by zero.
  if (flat <= 0)
    rise = 0;
  else if (flat < flatBlend)
    rise = smooth(flat / flatBlend);
  return hillHeight * n * rise;
}

void TerrainCollider::generate() {
  const int n = std::clamp(resolution, 2, 1025);
  const Vec2 step = spacing();
  heights_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  // Row j runs along z and column i along x, from minus half the size to plus half, so the field
  // is centred on the object.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      heights_[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) +
               static_cast<std::size_t>(i)] =
          generatedHeight(-size.x / 2 + static_cast<float>(i) * step.x,
                          -size.y / 2 + static_cast<float>(j) * step.y);
}

const std::vector<float>& TerrainCollider::heights() const {
  const int n = std::clamp(resolution, 2, 1025);
  // Only a changed sample count is noticed here. Rebuilding can reallocate the vector, so element
  // pointers taken earlier may dangle.
  if (heights_.size() != static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
    const_cast<TerrainCollider*>(this)->generate();
  return heights_;
}

float TerrainCollider::sampleHeight(int i, int j) const {
  const int n = std::clamp(resolution, 2, 1025);
  if (i < 0 || j < 0 || i >= n || j >= n)
    throw SceneFault("terrain on " + gameObject().path() + ": sample (" + std::to_string(i) + ", " +
                     std::to_string(j) + ") outside its " + std::to_string(n) + " x " +
                     std::to_string(n));
  return heights()[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) +
                   static_cast<std::size_t>(i)];
}

float TerrainCollider::heightAt(float worldX, float worldZ) const {
  const GameObject& o = gameObject();
  const Vec3 origin = o.position();
  const Quat turn = o.rotation();
  // A point straight above or below (worldX, worldZ) in the field's own space; the field is
  // meant to lie level, so a turn about the vertical is all that matters here.
  const Vec3 local = turn.inverse() * Vec3{worldX - origin.x, 0, worldZ - origin.z};
  const int n = std::clamp(resolution, 2, 1025);
  const Vec2 step = spacing();
  const float gu = std::clamp((local.x + size.x / 2) / step.x, 0.0f, static_cast<float>(n - 1));
  const float gv = std::clamp((local.z + size.y / 2) / step.y, 0.0f, static_cast<float>(n - 1));
  // The far edge belongs to the last cell, so the i + 1 and j + 1 lookups stay inside the grid:
  // with 129 samples, gu = 128 gives i = 127 and u = 1.
  const int i = std::min(static_cast<int>(gu), n - 2);
  const int j = std::min(static_cast<int>(gv), n - 2);
  const float u = gu - static_cast<float>(i), v = gv - static_cast<float>(j);
  const std::vector<float>& h = heights();
  auto at = [&](int di, int dj) {
    return h[static_cast<std::size_t>(j + dj) * static_cast<std::size_t>(n) +
             static_cast<std::size_t>(i + di)];
  };
  // The same two triangles per cell as the collision shape: split from (1, 0) to (0, 1).
  float y;
  // Each branch starts at its triangle's right-angled corner and adds the slope along both sides.
  // With corner heights 1 at (0, 0), 2 at (1, 0) and 3 at (0, 1), u = 0.25 and v = 0.5 give 2.25.
  // On the diagonal both formulas agree, so the ground has no step there.
  if (u + v <= 1)
    y = at(0, 0) + (at(1, 0) - at(0, 0)) * u + (at(0, 1) - at(0, 0)) * v;
  else
    y = at(1, 1) + (at(0, 1) - at(1, 1)) * (1 - u) + (at(1, 0) - at(1, 1)) * (1 - v);
  // Stored heights are relative to the object, so its own height is added last.
  return origin.y + y;
}

Vec3 TerrainCollider::worldCenter() const noexcept { return gameObject().position(); }

}  // namespace mh
