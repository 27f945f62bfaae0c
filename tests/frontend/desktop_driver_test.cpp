// The desktop window driven through the real binary (`mudhaul --automate --window`): each
// screen's screenshot shows what that screen must, the window keeps drawing when resized or
// made fullscreen, closing it quits with the saved data intact, the window's own run sounds
// and writes a screenshot when asked, and drawing leaves every frame of play as it is
// without a window.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/window_session.h"

namespace mh {
namespace {

using nlohmann::json;
using test::Picture;
using test::WindowSession;

bool skyBlue(const Picture::Pixel& p) { return p.b > 150 && p.b > p.r + 15 && p.b >= p.g; }
bool ground(const Picture::Pixel& p) { return p.g > p.b + 10 && p.r > p.b; }  // grass or dirt
bool red(const Picture::Pixel& p) { return p.r > 110 && p.r > 2 * p.g && p.r > 2 * p.b; }
bool green(const Picture::Pixel& p) { return p.g > 110 && p.g > p.r + 40 && p.g > p.b + 40; }
bool titleYellow(const Picture::Pixel& p) { return p.r > 180 && p.g > 150 && p.b < 110; }

// The share of the rectangle's pixels that pass `test`, 0..1.
template <class Test>
double share(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
  return static_cast<double>(p.count(x0, y0, x1, y1, test)) / ((x1 - x0) * (y1 - y0));
}

TEST(WindowScreens, EachScreenShowsWhatItMust) {
  WindowSession game;
  const Picture splash = game.screenshot("splash");
  ASSERT_EQ(splash.width, 1280);
  ASSERT_EQ(splash.height, 720);
  EXPECT_GT(share(splash, 440, 290, 840, 360, titleYellow), 0.05) << "the title, in its colour";

  ASSERT_TRUE(game.waitForScene("MAINMENU"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  if (game.get("MAINMENU.PANELS[3]")["activeSelf"] == true) {
    ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "MAINMENU.PANELS[3]/Box/Accept"}}));
  }
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  const Picture menu = game.screenshot("menu");
  EXPECT_GT(share(menu, 500, 350, 780, 410, green), 0.5) << "the play button's panel";
  EXPECT_GT(share(menu, 500, 100, 780, 190, titleYellow), 0.03) << "the title";

  // The first level behind the red pickup, the intro skipped, its engine running.
  ASSERT_TRUE(game.ok({{"op", "set"}, {"ref", "LevelSelection.LevelNo"}, {"value", 0}}));
  ASSERT_TRUE(game.ok({{"op", "set"}, {"ref", "VehicleSelectionN._index"}, {"value", 1}}));
  ASSERT_TRUE(test::contains(game.send({{"op", "load"}, {"scene", "SampleScene 3"}}),
                             {{"scene", "SampleScene 3"}}));
  ASSERT_TRUE(
      game.ok({{"op", "wait"},
               {"seconds", 10},
               {"until", {{"ref", "Gameplay.Skip"}, {"key", "activeSelf"}, {"value", true}}}}));
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "Gameplay.Skip"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 90}}));
  const Picture level = game.screenshot("level");
  EXPECT_GT(share(level, 300, 0, 460, 12, skyBlue), 0.8) << "the sky at the top";
  EXPECT_GT(share(level, 330, 560, 460, 600, ground), 0.8) << "the ground below";
  EXPECT_GT(level.count(540, 330, 740, 520, red), 400) << "the red pickup near the middle";

  // Rain: streaks across the view, gone again in fine weather.
  const int dry = level.brightMarks(300, 120, 980, 360);
  ASSERT_TRUE(game.ok({{"op", "call"}, {"ref", "Gameplay.rain"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  game.closeAnyAd();
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 20}}));
  const Picture rain = game.screenshot("rain");
  const int wet = rain.brightMarks(300, 120, 980, 360);
  EXPECT_GT(wet, 3 * dry + 100) << "rain streaks: " << wet << " marks, " << dry << " before";
  ASSERT_TRUE(game.ok({{"op", "call"}, {"ref", "Gameplay.day"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  game.closeAnyAd();
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 20}}));
  const int fine = game.screenshot("fine").brightMarks(300, 120, 980, 360);
  EXPECT_LT(fine, wet / 3) << "no streaks in fine weather";
  EXPECT_EQ(game.finish(), 0);
}

TEST(WindowScreens, ResizedOrFullscreenTheWindowKeepsDrawing) {
  WindowSession game({"--scene", "LevelSelection111"});
  ASSERT_TRUE(game.resize(960, 540));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture small = game.screenshot("small");
  EXPECT_EQ(small.width, 960);
  EXPECT_EQ(small.height, 540);
  ASSERT_TRUE(game.pressKey("F11"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture full = game.screenshot("full");
  EXPECT_EQ(full.width, 1920) << "F11: the whole screen";
  EXPECT_EQ(full.height, 1080);
  ASSERT_TRUE(game.pressKey("F11"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture back = game.screenshot("back");
  EXPECT_EQ(back.width, 960) << "F11 again: the window as it was";
  EXPECT_EQ(game.finish(), 0);
}

TEST(WindowScreens, ClosingTheWindowQuitsWithTheSavedDataIntact) {
  test::TempDir data;
  {
    WindowSession game({"--data-dir", (data.path() / "d").string()});
    ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "coins"}, {"type", "int"}, {"value", 4321}}));
    ASSERT_TRUE(game.close());
    EXPECT_EQ(game.waitForExit(), 0);
  }
  test::DriverProcess again({}, data.path() / "d", "");
  EXPECT_TRUE(test::contains(again.send(R"({"op":"prefs","get":"coins","type":"int"})"),
                             {{"value", 4321}}));
  EXPECT_EQ(again.finish(), 0);
}

TEST(WindowScreens, TheWindowsOwnRunSoundsAndWritesAScreenshotWhenAsked) {
  test::TempDir dir;
  const auto file = dir.path() / "shot.png";
  const auto log = dir.path() / "log.txt";
  const std::string command = std::string(MUDHAUL_BINARY) + " --data-dir " +
                              (dir.path() / "d").string() +
                              " --scene Splash --no-vsync --screenshot " + file.string() +
                              " --after 0.5 --seconds 1 2>" + log.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &n)) << "no picture at " << file;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  std::ifstream in(log);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("clips synthesised"), std::string::npos) << "the window plays its sound";
}

TEST(WindowScreens, WithoutAWindowScreenshotsAreRefused) {
  test::DriverProcess headless;
  EXPECT_TRUE(
      test::isError(headless.send(R"({"op":"screenshot","file":"x.png"})"), "there is no window"));
  EXPECT_EQ(headless.finish(), 0);
}

// Level 0 played by the autopilot under the driver, headless and in the window: every frame
// is 1/60 s of game time in both, and drawing moves nothing, so the pickup is in the same
// place after each frame, to the last digit the driver prints.
TEST(WindowScreens, DrawingMovesNothingTheWindowedRunKeepsEachHeadlessPosition) {
  WindowSession windowed;
  test::DriverProcess headless({}, {}, "");
  auto both = [&](const json& command) {
    const json a = windowed.send(command), b = headless.send(command.dump());
    EXPECT_EQ(a, b) << command;
    return a;
  };
  both({{"op", "set"}, {"ref", "LevelSelection.LevelNo"}, {"value", 0}});
  both({{"op", "set"}, {"ref", "VehicleSelectionN._index"}, {"value", 1}});
  both({{"op", "load"}, {"scene", "SampleScene 3"}});
  both({{"op", "wait"},
        {"seconds", 10},
        {"until", {{"ref", "Gameplay.Skip"}, {"key", "activeSelf"}, {"value", true}}}});
  both({{"op", "click"}, {"ref", "Gameplay.Skip"}});
  both({{"op", "click"}, {"ref", "Gameplay.enginbutton"}});
  ASSERT_TRUE(both({{"op", "autopilot"}, {"value", true}}).value("ok", false));
  const double start = both({{"op", "get"}, {"ref", "Time.time"}})["value"].get<double>();
  const json parked = both({{"op", "get"}, {"ref", "Gameplay.players[1]"}})["value"]["position"];
  constexpr int kFrames = 240;
  for (int frame = 1; frame <= kFrames && !::testing::Test::HasFailure(); ++frame) {
    both({{"op", "step"}, {"frames", 1}});
    both({{"op", "get"}, {"ref", "Gameplay.players[1]"}});
  }
  const double now = both({{"op", "get"}, {"ref", "Time.time"}})["value"].get<double>();
  EXPECT_NEAR(now - start, kFrames / 60.0, 1e-6) << "1/60 s a frame";
  const json driven = windowed.get("Gameplay.players[1]")["position"];
  EXPECT_NE(driven, parked) << "the autopilot drove";
  EXPECT_EQ(windowed.finish(), 0);
  EXPECT_EQ(headless.finish(), 0);
}

}  // namespace
}  // namespace mh
