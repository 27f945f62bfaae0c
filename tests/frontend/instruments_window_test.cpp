// The driving view's instruments in the window (`mudhaul --automate --window`): what the
// speedometer, the objective pointer and the minimap draw, checked in screenshots of two
// levels, and the minimap gone when the settings say so.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/window_session.h"

namespace mh {
namespace {

using test::Picture;
using test::WindowSession;

// Where the scene puts them on the 1280x720 window.
struct Area {
  int x0, y0, x1, y1;
};
constexpr Area kSpeedometer{545, 586, 735, 706};
constexpr Area kPointer{515, 86, 765, 142};
constexpr Area kPointerArrow{523, 92, 567, 136};
constexpr Area kMinimap{20, 86, 210, 276};
constexpr Area kMinimapCentre{105, 171, 125, 191};

bool dialOrange(const Picture::Pixel& p) { return p.r > 200 && p.g > 110 && p.g < 190 && p.b < 80; }
bool arrowYellow(const Picture::Pixel& p) { return p.r > 200 && p.g > 170 && p.b < 80; }
bool roadSand(const Picture::Pixel& p) {
  return p.r > 170 && p.g > 150 && p.b > 90 && p.b < 170 && p.r > p.b + 50;
}
bool mapGreen(const Picture::Pixel& p) { return p.g > p.r && p.g > p.b + 10 && p.g < 90; }
bool white(const Picture::Pixel& p) { return p.r > 220 && p.g > 220 && p.b > 220; }

int count(const Picture& p, const Area& a, const std::function<bool(const Picture::Pixel&)>& t) {
  return p.count(a.x0, a.y0, a.x1, a.y1, t);
}
double share(const Picture& p, const Area& a, const std::function<bool(const Picture::Pixel&)>& t) {
  return static_cast<double>(count(p, a, t)) / ((a.x1 - a.x0) * (a.y1 - a.y0));
}

// Starts `level` with the engine running and the autopilot at the wheel for `seconds`.
void driveInto(WindowSession& game, int level, int vehicle, double seconds) {
  ASSERT_TRUE(game.ok({{"op", "set"}, {"ref", "LevelSelection.LevelNo"}, {"value", level}}));
  ASSERT_TRUE(game.ok({{"op", "set"}, {"ref", "VehicleSelectionN._index"}, {"value", vehicle}}));
  ASSERT_TRUE(test::contains(game.send({{"op", "load"}, {"scene", "SampleScene 3"}}),
                             {{"scene", "SampleScene 3"}}));
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "Gameplay.enginbutton"}}));
  ASSERT_TRUE(game.ok({{"op", "autopilot"}, {"value", true}}));
  ASSERT_TRUE(game.ok({{"op", "wait"}, {"seconds", seconds}}));
}

void expectInstruments(const Picture& shot, const std::string& level) {
  EXPECT_GT(count(shot, kSpeedometer, dialOrange), 150) << level << ": the dial's sweep";
  EXPECT_GT(count(shot, kSpeedometer, white), 60) << level << ": the speed's digits";
  EXPECT_GT(share(shot, kPointerArrow, arrowYellow), 0.2) << level << ": the pointer's arrow";
  EXPECT_GT(count(shot, kPointer, white), 80) << level << ": the distance";
  EXPECT_GT(share(shot, kMinimap, mapGreen), 0.4) << level << ": the minimap's ground";
  EXPECT_GT(count(shot, kMinimap, roadSand), 300) << level << ": the road on the minimap";
  EXPECT_GT(count(shot, kMinimapCentre, white), 15) << level << ": the vehicle's mark";
}

TEST(WindowInstruments, TheSpeedometerPointerAndMinimapShowOnTwoLevels) {
  WindowSession game;
  driveInto(game, 1, 0, 6);
  const double speed = game.get("Speedometer.speed").get<double>();
  EXPECT_GT(speed, 10);
  expectInstruments(game.screenshot("instruments-level1"), "level 1");

  driveInto(game, 4, 3, 5);
  expectInstruments(game.screenshot("instruments-level4"), "level 4");

  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "minimapHidden"}, {"type", "int"}, {"value", 1}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  const Picture without = game.screenshot("instruments-no-minimap");
  // Dust in the air can put a few sandy pixels in the corner; the map's road is hundreds.
  EXPECT_LT(share(without, kMinimap, mapGreen), 0.05) << "no minimap's ground";
  EXPECT_LT(count(without, kMinimap, roadSand), 100) << "no minimap's road";
  EXPECT_GT(count(without, kSpeedometer, dialOrange), 150) << "the speedometer stays";
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace mh
