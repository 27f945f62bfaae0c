// The drawn widgets' state: how far a gauge's sweep is filled, where a map view puts a world
// point, and the designer values a scene may not give them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/gauge.h"
#include "engine/ui/map_view.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;

TEST(Gauge, FillsItsSweepByTheValuesShareOfTheRangeAndNeverBeyondIt) {
  const struct {
    float value, max, fill;
  } kCases[] = {{0, 120, 0},   {60, 120, 0.5f}, {120, 120, 1},
                {150, 120, 1}, {-5, 120, 0},    {std::numeric_limits<float>::quiet_NaN(), 120, 0}};
  for (const auto& c : kCases) {
    Gauge g;
    g.value = c.value;
    g.maxValue = c.max;
    EXPECT_FLOAT_EQ(g.fill(), c.fill) << c.value << " of " << c.max;
  }
}

TEST(MapView, PutsWhatLiesAheadOfThePlayerUpAndWhatLiesToItsRightRight) {
  // The player at (100, 50) heading east (90 degrees), on a map 200 m across.
  MapView map;
  map.player = {100, 50};
  map.heading = 90;
  map.span = 200;
  const struct {
    Vec2 world, view;
  } kCases[] = {
      {{100, 50}, {0, 0}},       // the player, in the middle
      {{150, 50}, {0, -0.25f}},  // 50 m east: ahead, up
      {{100, 10}, {0.2f, 0}},    // 40 m south: to the right
      {{100, 90}, {-0.2f, 0}},   // 40 m north: to the left
      {{0, 50}, {0, 0.5f}},      // 100 m west: behind, on the edge
  };
  for (const auto& c : kCases) {
    const Vec2 v = map.toView(c.world);
    EXPECT_NEAR(v.x, c.view.x, 1e-5) << c.world.x << ", " << c.world.y;
    EXPECT_NEAR(v.y, c.view.y, 1e-5) << c.world.x << ", " << c.world.y;
  }
  map.heading = 0;
  EXPECT_NEAR(map.toView({100, 150}).y, -0.5f, 1e-5) << "heading north, north is up";
}

TEST(Widgets, ARangeOrSpanOfNothingIsRefusedOnLoad) {
  const struct {
    json component;
    const char* error;
  } kCases[] = {
      {{{"type", "Gauge"}, {"maxValue", 0}}, "maxValue: expected a number above 0"},
      {{{"type", "MapView"}, {"span", -10}}, "span: expected metres above 0"},
      {{{"type", "MapView"}, {"roadWidth", -1}}, "roadWidth: expected 0 or more metres"},
  };
  for (const auto& c : kCases) {
    test::TestEngine engine;
    engine.setBuild({{"Bad",
                      {{"objects", json::array({{{"name", "Thing"},
                                                 {"components", json::array({c.component})}}})}}}});
    engine.loadNow("Bad");
    EXPECT_TRUE(engine.loggedError(c.error)) << c.component;
    EXPECT_TRUE(engine->roots().empty());
  }
}

}  // namespace
}  // namespace mh
