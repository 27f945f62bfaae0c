// The 3D view of each screen in the real window (`mudhaul --automate --window`), checked for
// what a player must see there: the menus' valley behind their panels, the garage's vehicle
// in its colour, the levels from the chase camera (sky, ground, the vehicle, the guide arrow
// ahead), a cut-scene shot, the storm and the rain, and the completion panel.
#include <gtest/gtest.h>

#include <string>

#include "support/window_session.h"

namespace mh {
namespace {

using test::Picture;
using test::WindowSession;
using Pixel = Picture::Pixel;

bool skyBlue(const Pixel& p) { return p.b > 150 && p.b > p.r + 15 && p.b >= p.g; }
bool grass(const Pixel& p) { return p.g > p.r && p.g > p.b + 20; }
bool olive(const Pixel& p) { return p.g > p.r && p.r > p.b + 12 && p.g > p.b + 30; }
bool red(const Pixel& p) { return p.r > 110 && p.r > 2 * p.g && p.r > 2 * p.b; }
bool orange(const Pixel& p) { return p.r > 150 && p.g > 0.3 * p.r && p.g < 0.7 * p.r && p.b < 70; }
bool cabBlue(const Pixel& p) { return p.b > p.r + 50 && p.b > p.g + 20 && p.r < 90; }
bool glowingYellow(const Pixel& p) { return p.r > 200 && p.g > 150 && p.b < 90; }
bool craneYellow(const Pixel& p) { return p.r > 150 && p.g > 100 && p.b < 80 && p.r > p.g; }
bool titleYellow(const Pixel& p) { return p.r > 180 && p.g > 150 && p.b < 110; }

// The share of the rectangle's pixels that pass `test`, 0..1.
template <class Test>
double share(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
  return static_cast<double>(p.count(x0, y0, x1, y1, test)) / ((x1 - x0) * (y1 - y0));
}

// How much bluer than red the rectangle is on average, -255..255: a clear sky's.
double blueness(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += p.at(x, y).b - p.at(x, y).r;
  return sum / ((x1 - x0) * (y1 - y0));
}

// The rectangle's mean brightness, 0..255.
double brightness(const Picture& p, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Pixel c = p.at(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  return sum / ((x1 - x0) * (y1 - y0));
}

// A level, its intro skipped where it has one and the engine running, from the chase camera
// once it has settled behind the vehicle.
::testing::AssertionResult startLevel(WindowSession& game, int level, int vehicle) {
  for (const auto& [ref, value] :
       {std::pair{"LevelSelection.LevelNo", level}, std::pair{"VehicleSelectionN._index", vehicle}})
    if (auto set = game.ok({{"op", "set"}, {"ref", ref}, {"value", value}}); !set) return set;
  if (auto load = game.ok({{"op", "load"}, {"scene", "SampleScene 3"}}); !load) return load;
  if (level == 0) {
    auto intro =
        game.ok({{"op", "wait"},
                 {"seconds", 10},
                 {"until", {{"ref", "Gameplay.Skip"}, {"key", "activeSelf"}, {"value", true}}}});
    if (!intro) return intro;
    if (auto skip = game.ok({{"op", "click"}, {"ref", "Gameplay.Skip"}}); !skip) return skip;
  }
  if (auto engine = game.ok({{"op", "click"}, {"ref", "Gameplay.enginbutton"}}); !engine)
    return engine;
  return game.ok({{"op", "step"}, {"frames", 120}});
}

TEST(SceneView, TheMenusShowTheValleyBehindTheirPanels) {
  WindowSession game({"--scene", "MAINMENU"});
  if (game.get("MAINMENU.PANELS[3]")["activeSelf"] == true) {
    ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "MAINMENU.PANELS[3]/Box/Accept"}}));
  }
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture menu = game.screenshot("menu-valley");
  EXPECT_GT(share(menu, 0, 0, 400, 60, skyBlue), 0.8) << "the sky over the valley";
  EXPECT_GT(share(menu, 1040, 420, 1270, 620, grass), 0.6) << "its grass, right of the buttons";
  EXPECT_GT(menu.count(60, 460, 440, 700, cabBlue), 300) << "the truck coming down the road";

  ASSERT_TRUE(game.ok({{"op", "load"}, {"scene", "LevelSelection111"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture levels = game.screenshot("levels-valley");
  EXPECT_GT(share(levels, 480, 95, 800, 135, titleYellow), 0.05) << "the title";
  // Letters cover an eighth of their line; drawn as the blocks of their glyphs, four tenths.
  EXPECT_LT(share(levels, 480, 95, 800, 135, titleYellow), 0.25) << "the title in letters";
  EXPECT_GT(share(levels, 90, 230, 270, 330, grass), 0.9) << "the open first level's card";
  EXPECT_LT(brightness(levels, 320, 230, 500, 300), 30) << "a locked card, dark";
  EXPECT_GT(share(levels, 0, 540, 1280, 720, grass), 0.7) << "the valley under the cards";
  EXPECT_EQ(game.finish(), 0);
}

TEST(SceneView, TheGarageFramesEachVehicleInItsColour) {
  WindowSession game({"--scene", "Vehicalselection"});
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture jeep = game.screenshot("garage-jeep");
  // Between the arrows, left of the details.
  EXPECT_GT(jeep.count(200, 250, 780, 560, olive), 20000) << "the green jeep";
  EXPECT_GT(share(jeep, 950, 205, 1220, 240, titleYellow), 0.05) << "its name";
  EXPECT_LT(share(jeep, 950, 205, 1220, 240, titleYellow), 0.25) << "its name in letters";

  ASSERT_TRUE(game.ok({{"op", "call"}, {"ref", "VehicleSelectionN.Right"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture pickup = game.screenshot("garage-pickup");
  EXPECT_GT(pickup.count(200, 250, 780, 560, red), 20000) << "the red pickup";
  EXPECT_LT(pickup.count(200, 250, 780, 560, olive), 2000) << "the jeep gone";
  EXPECT_EQ(game.finish(), 0);
}

TEST(SceneView, TheFirstLevelItsCutSceneAndItsCompletion) {
  WindowSession game;
  ASSERT_TRUE(startLevel(game, 0, 1));
  const Picture chase = game.screenshot("level0-chase");
  EXPECT_GT(share(chase, 300, 0, 460, 12, skyBlue), 0.8) << "the sky at the top";
  EXPECT_GT(share(chase, 100, 420, 300, 540, grass), 0.8) << "the grass beside the road";
  EXPECT_GT(chase.count(540, 320, 740, 500, red), 4000) << "the red pickup in the middle";
  EXPECT_GT(chase.count(560, 180, 720, 300, glowingYellow), 150) << "the guide arrow ahead";

  // The loading cut-scene's shot from across the road: the crane over the hitched trolley.
  ASSERT_TRUE(game.ok({{"op", "autopilot"}, {"value", true}}));
  ASSERT_TRUE(game.ok(
      {{"op", "wait"},
       {"seconds", 120},
       {"until", {{"ref", "Gameplay.animations[1]"}, {"key", "activeSelf"}, {"value", true}}}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 90}}));
  const Picture shot = game.screenshot("level0-loading");
  EXPECT_GT(shot.count(600, 60, 760, 380, craneYellow), 1200) << "the crane's tower";
  EXPECT_LT(shot.count(540, 320, 740, 500, red), 1000) << "not the chase camera's view";
  EXPECT_GT(shot.count(240, 280, 480, 420, red), 800) << "the pickup, seen from the side";

  ASSERT_TRUE(game.ok(
      {{"op", "wait"},
       {"seconds", 400},
       {"until", {{"ref", "Gameplay.panels[1]"}, {"key", "activeSelf"}, {"value", true}}}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 30}}));
  const Picture done = game.screenshot("level0-complete");
  EXPECT_GT(share(done, 530, 170, 750, 215, titleYellow), 0.1) << "DELIVERED!";
  EXPECT_GT(share(done, 490, 352, 790, 410, orange), 0.5) << "the next level's button";
  EXPECT_LT(brightness(done, 0, 200, 340, 460), brightness(chase, 0, 200, 340, 460) * 0.7)
      << "the level dimmed behind the panel";
  EXPECT_EQ(game.finish(), 0);
}

TEST(SceneView, TheLastLevelInEachWeather) {
  WindowSession game;
  ASSERT_TRUE(startLevel(game, 4, 4));
  const Picture day = game.screenshot("level4-chase");
  EXPECT_GT(share(day, 300, 0, 460, 12, skyBlue), 0.8) << "the sky at the top";
  EXPECT_GT(day.count(500, 250, 780, 520, orange), 4000) << "the orange tipper in the middle";
  // Either side of the tipper, clear of the instruments and the controls.
  auto marks = [](const Picture& p) {
    return p.brightMarks(300, 200, 450, 560) + p.brightMarks(830, 200, 960, 560);
  };
  const int dry = marks(day);

  ASSERT_TRUE(game.ok({{"op", "call"}, {"ref", "Gameplay.Andhi"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  game.closeAnyAd();
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 20}}));
  const Picture storm = game.screenshot("level4-storm");
  EXPECT_LT(blueness(storm, 300, 0, 460, 12), 15) << "the storm's murk, not a blue sky";
  EXPECT_LT(brightness(storm, 0, 420, 300, 540), brightness(day, 0, 420, 300, 540) * 0.8)
      << "the ground darker under the storm";

  ASSERT_TRUE(game.ok({{"op", "call"}, {"ref", "Gameplay.rain"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  game.closeAnyAd();
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 20}}));
  const Picture rain = game.screenshot("level4-rain");
  EXPECT_LT(blueness(rain, 300, 0, 460, 12), blueness(day, 300, 0, 460, 12) * 0.6)
      << "a grey rain sky";
  const int wet = marks(rain);
  EXPECT_GT(wet, 3 * dry + 100) << "rain streaks: " << wet << " marks, " << dry << " before";
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace mh
