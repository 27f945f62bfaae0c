// The display and comfort settings and the photo key in the window (`mudhaul --automate
// --window`): the settings panel's rows, a change applied to the window at once, and F12's
// picture in the data folder with its note on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/window_session.h"

namespace mh {
namespace {

using test::Picture;
using test::WindowSession;

bool white(const Picture::Pixel& p) { return p.r > 220 && p.g > 220 && p.b > 220; }
bool dark(const Picture::Pixel& p) { return p.r < 40 && p.g < 40 && p.b < 45; }

TEST(WindowComfort, TheDisplayPanelShowsEachSettingAndAChangeAppliesAtOnce) {
  WindowSession game;
  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "accept"}, {"type", "int"}, {"value", 1}}));
  ASSERT_TRUE(game.waitForScene("MAINMENU"));
  ASSERT_TRUE(game.ok({{"op", "call"}, {"ref", "MAINMENU.setting"}}));
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "MAINMENU.PANELS[4]/Box/Display"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const struct {
    const char* row;
    const char* shows;
  } rows[] = {{"windowSize", "1280 x 720"}, {"fullscreen", "OFF"}, {"vsync", "ON"},
              {"frameCap", "NONE"},         {"hud", "ON"},         {"minimap", "ON"},
              {"pauseUnfocused", "ON"}};
  for (const auto& r : rows)
    EXPECT_EQ(game.get(std::string("DisplaySettings.") + r.row)["text"], r.shows) << r.row;
  const Picture panel = game.screenshot("display-settings");
  EXPECT_GT(panel.count(320, 130, 960, 580, white), 1500) << "the rows' captions and values";

  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "DisplaySettings.windowSize"}}));
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "DisplaySettings.hud"}}));
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "DisplaySettings.frameCap"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  EXPECT_EQ(game.get("DisplaySettings.windowSize")["text"], "1600 x 900");
  EXPECT_EQ(game.get("DisplaySettings.hud")["text"], "OFF");
  EXPECT_EQ(game.get("DisplaySettings.frameCap")["text"], "30 FPS");
  EXPECT_EQ(game.send({{"op", "prefs"}, {"get", "hudHidden"}, {"type", "int"}})["value"], 1);
  const Picture resized = game.screenshot("display-resized");
  EXPECT_EQ(resized.width, 1600);
  EXPECT_EQ(resized.height, 900);
  EXPECT_EQ(game.finish(), 0);
}

TEST(WindowComfort, F12SavesAPictureNamedByTheTimeAndSaysWhere) {
  test::TempDir data;
  WindowSession game({}, "", data.path());
  ASSERT_TRUE(game.waitForScene("MAINMENU"));
  ASSERT_TRUE(game.typeKey("F12"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const auto folder = data.path() / "screenshots";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++pictures;
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(
        std::regex_match(name, std::regex(R"(mudhaul-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << name;
    EXPECT_GT(std::filesystem::file_size(entry.path()), 10000u) << "a whole picture";
  }
  EXPECT_EQ(pictures, 1);
  const Picture note = game.screenshot("photo-note");
  EXPECT_GT(note.count(60, 672, 1220, 708, dark), 20000) << "the note's box at the foot";
  EXPECT_GT(note.count(60, 672, 1220, 708, white), 300) << "where it went";
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace mh
