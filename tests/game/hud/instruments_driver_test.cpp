// The driving view's instruments as a script sees them: the real binary on the real gameplay
// scene, through the automation driver, headless (what they show is game state).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/hud/objective_arrow.h"
#include "support/gameplay_session.h"

namespace mh {
namespace {

using test::contains;
using test::GameplaySession;
using test::json;

bool shownInHierarchy(GameplaySession& game, const std::string& ref) {
  return game.get(ref)["active"] == true;
}

// Horizontal distance from the vehicle to a point of the scene, m.
double groundDistance(const json& from, const json& to) {
  return std::hypot(to[0].get<double>() - from[0].get<double>(),
                    to[2].get<double>() - from[2].get<double>());
}

::testing::AssertionResult waitFor(GameplaySession& game, const std::string& ref,
                                   const std::string& key, const json& value, double within) {
  return contains(game.send({{"op", "wait"},
                             {"seconds", within},
                             {"until", {{"ref", ref}, {"key", key}, {"value", value}}}}),
                  {{"value", true}});
}

TEST(Instruments, FollowTheVehicleToTheTrolleyThenPointToTheDepotAfterTheCutScene) {
  GameplaySession game;
  ASSERT_TRUE(game.start(1));
  ASSERT_TRUE(game.step());
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.gauges")) << "hidden before the engine starts";
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "Gameplay.enginbutton"}}));
  ASSERT_TRUE(game.step());
  EXPECT_TRUE(shownInHierarchy(game, "DrivingHud.gauges"));
  EXPECT_TRUE(shownInHierarchy(game, "DrivingHud.minimap"));
  EXPECT_LT(game.get("Speedometer.speed").get<double>(), 3) << "the vehicle has just settled";

  ASSERT_TRUE(game.ok({{"op", "autopilot"}, {"value", true}}));
  double last = game.get("ObjectiveArrow.distance").get<double>();
  const json attach = game.get("Gameplay.cubes[3]")["position"];
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(game.waitSeconds(1.5));
    const json vehicle = game.vehicle();
    EXPECT_FLOAT_EQ(game.get("Speedometer.speed").get<float>(), vehicle["speed"].get<float>());
    EXPECT_EQ(game.get("Speedometer.readout")["text"],
              std::to_string(std::lround(vehicle["speed"].get<double>())));
    EXPECT_EQ(game.get("ObjectiveArrow.objective"), "trolley");
    const double distance = game.get("ObjectiveArrow.distance").get<double>();
    EXPECT_NEAR(distance, groundDistance(vehicle["position"], attach), 1e-3);
    EXPECT_LT(distance, last - 2) << "after " << 1.5 * (k + 1) << " s of driving";
    last = distance;
    EXPECT_LT(std::abs(game.get("ObjectiveArrow.bearing").get<double>()), 30)
        << "the road to the trolley runs straight ahead";
    EXPECT_EQ(game.get("MapView.showTarget"), true);
    EXPECT_NEAR(game.get("MapView.player")[1].get<double>(), vehicle["position"][2].get<double>(),
                1e-3);
  }
  EXPECT_GT(game.get("Speedometer.speed").get<double>(), 10);
  EXPECT_GE(game.get("MapView.road").size(), 2u);

  ASSERT_TRUE(waitFor(game, "Gameplay.Arrows1[1]", "activeSelf", true, 120));
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.gauges")) << "hidden in the attach cut-scene";
  ASSERT_TRUE(waitFor(game, "Gameplay.rcccanves", "activeSelf", true, 20));
  ASSERT_TRUE(game.step());
  EXPECT_TRUE(shownInHierarchy(game, "DrivingHud.gauges"));
  EXPECT_EQ(game.get("ObjectiveArrow.objective"), "depot");
  EXPECT_EQ(game.get("ObjectiveArrow.nameText")["text"], "DEPOT");
  const json drop = game.get("Gameplay.pkpoint[3]")["position"];
  EXPECT_NEAR(game.get("ObjectiveArrow.distance").get<double>(),
              groundDistance(game.vehicle()["position"], drop), 1e-3);

  ASSERT_TRUE(waitFor(game, "Gameplay.panels[1]", "activeSelf", true, 300));
  ASSERT_TRUE(game.step());
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.gauges")) << "hidden on the completion panel";
  EXPECT_EQ(game.finish(), 0) << game.log();
}

TEST(Instruments, HideOnFootOnThePausePanelAndAsTheSettingsSay) {
  GameplaySession game;
  ASSERT_TRUE(game.start(2));
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "Gameplay.enginbutton"}}));
  ASSERT_TRUE(game.step());
  ASSERT_TRUE(shownInHierarchy(game, "DrivingHud.gauges"));

  ASSERT_TRUE(game.call("Man.CarExit"));
  ASSERT_TRUE(game.step());
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.gauges")) << "on foot";
  ASSERT_TRUE(game.call("Man.CarEnter"));
  ASSERT_TRUE(game.step());
  EXPECT_TRUE(shownInHierarchy(game, "DrivingHud.gauges")) << "back in the vehicle";

  ASSERT_TRUE(game.call("Gameplay.Pause"));
  ASSERT_TRUE(game.step());
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.gauges")) << "the pause's loading panel";
  ASSERT_TRUE(game.waitSeconds(1.1));
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.gauges")) << "the pause panel";
  ASSERT_TRUE(game.call("Gameplay.Resume"));
  ASSERT_TRUE(game.step());
  EXPECT_TRUE(shownInHierarchy(game, "DrivingHud.gauges"));

  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "minimapHidden"}, {"type", "int"}, {"value", 1}}));
  ASSERT_TRUE(game.step());
  EXPECT_TRUE(shownInHierarchy(game, "DrivingHud.gauges"));
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.minimap"));
  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "hudHidden"}, {"type", "int"}, {"value", 1}}));
  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "minimapHidden"}, {"type", "int"}, {"value", 0}}));
  ASSERT_TRUE(game.step());
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.gauges"));
  EXPECT_FALSE(shownInHierarchy(game, "DrivingHud.minimap")) << "no instruments at all";
  EXPECT_EQ(game.finish(), 0) << game.log();
}

TEST(Instruments, DistancesReadInMetresThenKilometres) {
  const struct {
    float metres;
    const char* label;
  } cases[] = {
      {0, "0 m"}, {41.4f, "41 m"}, {999.4f, "999 m"}, {999.6f, "1.0 km"}, {1260, "1.3 km"}};
  for (const auto& c : cases) EXPECT_EQ(ObjectiveArrow::distanceLabel(c.metres), c.label);
}

}  // namespace
}  // namespace mh
