// The display and comfort settings in the window (`mudhaul --automate --window`): the
// settings panel's rows, and a change applied to the window at once.
#include <gtest/gtest.h>

#include <string>

#include "support/window_session.h"

namespace mh {
namespace {

using test::Picture;
using test::WindowSession;

bool white(const Picture::Pixel& p) { return p.r > 220 && p.g > 220 && p.b > 220; }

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

}  // namespace
}  // namespace mh
