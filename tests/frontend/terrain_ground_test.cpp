// What the ground's pixels see between two vertices: the vertices' ways to the road blended.
// The road must come out where it is, and nowhere else, however the vertices straddle it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/physics/terrain_collider.h"
#include "frontend/terrain_mesh.h"

namespace mh::frontend {
namespace {

// A road up the z axis to the origin, then off at 45 degrees; a pad at its far end.
class TerrainGround : public testing::Test {
 protected:
  TerrainGround() {
    t.road = {{0, -60}, {0, 0}, {40, 40}};
    t.pads = {{40, 40, 10}};
  }
  TerrainCollider t;
};

// The distance from p to the road's centre line, worked out on its own.
float distanceToRoad(const TerrainCollider& t, Vec2 p) {
  float best = 1e30f;
  for (std::size_t k = 0; k + 1 < t.road.size(); ++k) {
    const Vec2 a = t.road[k], b = t.road[k + 1];
    for (int step = 0; step <= 10000; ++step) {  // a dense walk along the segment
      const float f = static_cast<float>(step) / 10000;
      best = std::min(best, std::hypot(p.x - lerp(a.x, b.x, f), p.y - lerp(a.y, b.y, f)));
    }
  }
  return best;
}

float blendedDistance(const TerrainCollider& t, Vec2 a, Vec2 b, float f) {
  const TerrainMesh::Ground ga = TerrainMesh::groundAt(t, a.x, a.y);
  const TerrainMesh::Ground gb = TerrainMesh::groundAt(t, b.x, b.y);
  return std::hypot(lerp(ga.toRoadX, gb.toRoadX, f), lerp(ga.toRoadZ, gb.toRoadZ, f));
}

TEST_F(TerrainGround, TheRoadsDistanceBlendsTrueBetweenVerticesOnEitherSide) {
  struct Case {
    const char* where;
    Vec2 a, b;        // two neighbouring vertices, about a cell's diagonal apart
    float tolerance;  // of the blend, over the distance between the vertices
  };
  // Exact where both vertices lead to the same stretch or the same end of the road; a little
  // off where the nearest stretch changes between them, never a road where there is none.
  for (const Case& c : {Case{"straight across", {-3, -30}, {2, -30}, 0.01f},
                        Case{"across at a slant", {-2.5f, -40}, {3, -36}, 0.01f},
                        Case{"around the road's start", {-3, -63}, {3, -63}, 0.01f},
                        Case{"across the second stretch", {20, 25}, {25, 18}, 0.01f},
                        Case{"across the bend", {-2, 3}, {3, -3}, 0.2f},
                        Case{"past the start to beside it", {-4, -61}, {4, -58}, 0.2f}}) {
    const float apart = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
    for (float f = 0; f <= 1.001f; f += 0.125f) {
      const Vec2 p{lerp(c.a.x, c.b.x, f), lerp(c.a.y, c.b.y, f)};
      const float truth = distanceToRoad(t, p);
      EXPECT_NEAR(TerrainMesh::groundAt(t, p.x, p.y).roadDistance, truth, 0.01f) << c.where;
      EXPECT_NEAR(blendedDistance(t, c.a, c.b, f), truth, c.tolerance * apart)
          << c.where << " at " << f;
    }
  }
}

TEST_F(TerrainGround, PadsFadeAtTheirEdgeAndNoRoadIsFarOff) {
  EXPECT_FLOAT_EQ(TerrainMesh::groundAt(t, 40, 40).pad, 1) << "the pad's centre";
  EXPECT_NEAR(TerrainMesh::groundAt(t, 51.5f, 40).pad, 0, 1e-6f) << "past its fade";
  const float edge = TerrainMesh::groundAt(t, 50, 40).pad;
  EXPECT_GT(edge, 0.2f) << "its edge, half faded";
  EXPECT_LT(edge, 0.8f) << "its edge, half faded";

  TerrainCollider roadless;
  EXPECT_GT(TerrainMesh::groundAt(roadless, 0, 0).roadDistance, 1000) << "no road anywhere";
  roadless.road = {{5, 5}};
  EXPECT_NEAR(TerrainMesh::groundAt(roadless, 8, 9).roadDistance, 5, 1e-4f) << "a lone point";
}

}  // namespace
}  // namespace mh::frontend
