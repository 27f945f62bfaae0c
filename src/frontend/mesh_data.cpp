#include "frontend/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace mh::frontend {
namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

void MeshData::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec3& normal) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const Vec3& p : {a, b, c, d}) vertices.push_back({p, normal});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData MeshData::box() {
  MeshData m;
  const float h = 0.5f;
  // Each face counter-clockwise as seen from outside along its normal.
  m.addQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  m.addQuad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  m.addQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  m.addQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  m.addQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  m.addQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return m;
}

MeshData MeshData::plane() {
  MeshData m;
  m.addQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

MeshData MeshData::quad() {
  MeshData m;
  m.addQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, 1});
  return m;
}

MeshData MeshData::cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  const auto ring = [&](float y, bool outward) {
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      const Vec3 n{std::sin(a), 0, std::cos(a)};
      m.vertices.push_back(
          {{0.5f * n.x, y, 0.5f * n.z}, outward ? n : Vec3{0, y > 0 ? 1.0f : -1.0f, 0}});
    }
  };
  // The side: two rings with outward normals.
  ring(-0.5f, true);
  ring(0.5f, true);
  const auto n = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
    m.indices.insert(m.indices.end(), {i, i + 1, n + i + 1, i, n + i + 1, n + i});
  // The caps: a fan each around its centre.
  for (float y : {0.5f, -0.5f}) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, y > 0 ? 1.0f : -1.0f, 0}});
    ring(y, false);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      if (y > 0)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
      else
        m.indices.insert(m.indices.end(), {centre, centre + 2 + i, centre + 1 + i});
    }
  }
  return m;
}

void MeshData::addRoundBand(int segments, int rings, float capHeight, float bodyHalfHeight) {
  // Rings from the top pole to the bottom one; a capsule splits at the equator and moves the
  // halves apart by its body.
  const auto first = static_cast<std::uint32_t>(vertices.size());
  int rows = 0;
  for (int r = 0; r <= rings; ++r) {
    const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
    const int copies = (bodyHalfHeight > 0 && 2 * r == rings) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const float shift = bodyHalfHeight > 0
                              ? (polar < kPi / 2 || (2 * r == rings && copy == 0) ? bodyHalfHeight
                                                                                  : -bodyHalfHeight)
                              : 0.0f;
      for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n{std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a)};
        vertices.push_back({{0.5f * n.x, capHeight * n.y + shift, 0.5f * n.z}, n});
      }
      ++rows;
    }
  }
  // Two triangles a quad, but one at each pole, where a row's corners all meet.
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  const auto last = static_cast<std::uint32_t>(rows - 2);
  for (std::uint32_t r = 0; r <= last; ++r)
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      const std::uint32_t a = first + r * stride + i, b = a + stride;
      if (r != last) indices.insert(indices.end(), {a, b, b + 1});
      if (r != 0) indices.insert(indices.end(), {a, b + 1, a + 1});
    }
}

MeshData MeshData::sphere(int segments, int rings) {
  MeshData m;
  m.addRoundBand(std::max(segments, 3), std::max(rings, 2), 0.5f, 0);
  return m;
}

MeshData MeshData::capsule(int segments, int rings) {
  MeshData m;
  rings = std::max(rings, 2);
  m.addRoundBand(std::max(segments, 3), rings + rings % 2, 0.25f, 0.25f);
  return m;
}

}  // namespace mh::frontend
