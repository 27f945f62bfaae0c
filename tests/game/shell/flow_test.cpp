// The whole shell as a player goes through it, driven by the automation driver: from the
// splash through the acceptance panel, the main menu, its garage and mode panels and the
// level selection to the start of the gameplay scene, and back through every back button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/driver/automation_driver.h"
#include "shell_game.h"

namespace mh {
namespace {

using nlohmann::json;

class ShellFlow : public ::testing::Test {
 protected:
  json send(const json& command) {
    const json reply = json::parse(driver.handle(command.dump()));
    EXPECT_TRUE(reply.value("ok", false)) << command << " -> " << reply;
    return reply.value("value", json());
  }
  void click(const std::string& ref) {
    send({{"op", "click"}, {"ref", ref}});
    send({{"op", "step"}, {"frames", 1}});
  }
  std::string scene() { return send({{"op", "get"}, {"ref", "Scene.active"}})["name"]; }
  bool shown(const std::string& ref) { return send({{"op", "get"}, {"ref", ref}})["activeSelf"]; }
  // Runs until the scene has changed to `name` and run its first frame; the game time taken.
  double waitForScene(const std::string& name, double atMost) {
    const json reply = json::parse(
        driver.handle(json({{"op", "wait"},
                            {"seconds", atMost},
                            {"until", {{"ref", "Scene.active"}, {"key", "name"}, {"value", name}}}})
                          .dump()));
    EXPECT_TRUE(reply.value("value", false)) << "no " << name << " within " << atMost << " s";
    send({{"op", "step"}, {"frames", 1}});
    return reply.value("elapsed", 0.0);
  }

  test::ShellGame game{0};
  app::AutomationDriver driver{*game.operator->(), &game.ads()};
};

TEST_F(ShellFlow, FromTheSplashToALevelAndBackThroughEveryBackButton) {
  EXPECT_EQ(scene(), "Splash");
  EXPECT_NEAR(waitForScene("MAINMENU", 5), 4.0, 1.0 / 60);
  EXPECT_TRUE(shown("MAINMENU.PANELS[3]")) << "the first start asks for acceptance";
  click("MAINMENU.PANELS[3]/Box/Accept");
  EXPECT_TRUE(shown("MAINMENU.PANELS[0]"));

  // Settings and the exit question, and back.
  click("MAINMENU.PANELS[0]/Settings");
  click("MAINMENU.PANELS[4]/Box/Wheel");
  EXPECT_EQ(send({{"op", "get"}, {"ref", "Controls.mode"}}), "wheel");
  click("MAINMENU.PANELS[4]/Box/Back");
  click("MAINMENU.PANELS[0]/Exit");
  click("MAINMENU.PANELS[1]/Box/No");
  EXPECT_TRUE(shown("MAINMENU.PANELS[0]"));

  // The play panel's garage, the mode panels and every way back from them.
  click("MAINMENU.PANELS[0]/Play");
  EXPECT_EQ(send({{"op", "get"}, {"ref", "VehicleSelectionN._index"}}), 0);
  click("MAINMENU.PANELS[7]/Select");
  click("MAINMENU.PANELS[5]/CargoMode");
  click("MAINMENU.PANELS[6]/Back");
  click("MAINMENU.PANELS[5]/CareerMode");
  click("MAINMENU.PANELS[9]/Box/Ok");
  click("MAINMENU.PANELS[5]/Back");
  click("MAINMENU.PANELS[7]/Back");
  EXPECT_TRUE(shown("MAINMENU.PANELS[0]"));

  // On to a level.
  click("MAINMENU.PANELS[0]/Play");
  click("MAINMENU.PANELS[7]/Right");
  click("MAINMENU.PANELS[7]/Left");
  click("MAINMENU.PANELS[7]/Select");
  click("MAINMENU.PANELS[5]/CargoMode");
  send({{"op", "click"}, {"ref", "MAINMENU.PANELS[6]/Start"}});
  waitForScene("LevelSelection111", 1);
  send({{"op", "click"}, {"ref", "banner1.gameObject/Levels/Level1"}});
  EXPECT_NEAR(waitForScene("SampleScene 3", 2), 1.2, 1.0 / 60);
  EXPECT_EQ(send({{"op", "get"}, {"ref", "LevelSelection.LevelNo"}}), 0);

  // The gameplay scene's own ways out belong to it; back in the level selection, every back
  // button leads to the main menu, which now opens on its main panel.
  send({{"op", "load"}, {"scene", "LevelSelection111"}});
  send({{"op", "click"}, {"ref", "banner1.gameObject/Back"}});
  waitForScene("Vehicalselection", 1);
  send({{"op", "ads"}, {"close", true}});  // the garage's greeting interstitial
  send({{"op", "click"}, {"ref", "banner.gameObject/Back"}});
  waitForScene("MAINMENU", 1);
  EXPECT_TRUE(shown("MAINMENU.PANELS[0]"));
  EXPECT_FALSE(shown("MAINMENU.PANELS[3]"));
  EXPECT_EQ(game.engine().errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace mh
