// The level controller driven from outside, as a script or a level check sees it: the real
// binary on the real gameplay scene, through the automation driver.
#include <gtest/gtest.h>

#include <string>

#include "support/driver_process.h"

namespace mh {
namespace {

using test::contains;
using test::DriverProcess;
using test::json;

/// Starts level `level` with vehicle 0, as the level selection does.
void startLevel(DriverProcess& driver, int level) {
  ASSERT_TRUE(
      driver.send(json{{"op", "set"}, {"ref", "LevelSelection.LevelNo"}, {"value", level}}.dump())
          .value("ok", false));
  ASSERT_TRUE(
      driver.send(R"({"op":"set","ref":"VehicleSelectionN._index","value":0})").value("ok", false));
  ASSERT_TRUE(contains(driver.send(R"({"op":"load","scene":"SampleScene 3"})"),
                       {{"scene", "SampleScene 3"}}));
}

bool activeSelf(DriverProcess& driver, const std::string& ref) {
  return driver.send(json{{"op", "get"}, {"ref", ref}}.dump())["value"]["activeSelf"] == true;
}

TEST(GameplayThroughTheDriver, TheIntroShowsSkipAt6SecondsAndEndsByItselfAt33) {
  DriverProcess driver({}, {}, "");
  startLevel(driver, 0);
  EXPECT_FALSE(activeSelf(driver, "Gameplay.ui"));
  EXPECT_TRUE(activeSelf(driver, "Gameplay.animations[0]"));
  driver.send(R"({"op":"wait","seconds":5.9})");
  EXPECT_FALSE(activeSelf(driver, "Gameplay.Skip"));
  driver.send(R"({"op":"wait","seconds":0.15})");
  EXPECT_TRUE(activeSelf(driver, "Gameplay.Skip"));
  driver.send(R"({"op":"wait","seconds":26.8})");
  EXPECT_FALSE(activeSelf(driver, "Gameplay.ui")) << "still in the intro just before 33 s";
  driver.send(R"({"op":"wait","seconds":0.2})");
  EXPECT_TRUE(activeSelf(driver, "Gameplay.ui"));
  EXPECT_FALSE(activeSelf(driver, "Gameplay.animations[0]"));
  EXPECT_FALSE(activeSelf(driver, "Gameplay.Skip"));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(GameplayThroughTheDriver, AnEarlySkipCancelsTheAutomaticOne) {
  DriverProcess driver({}, {}, "");
  startLevel(driver, 0);
  driver.send(R"({"op":"wait","seconds":7})");
  ASSERT_TRUE(driver.send(R"({"op":"click","ref":"Gameplay.Skip"})").value("ok", false));
  EXPECT_TRUE(activeSelf(driver, "Gameplay.ui"));
  // Were the intro still running, its last step would bring the user interface back.
  driver.send(R"({"op":"activate","ref":"Gameplay.ui","value":false})");
  driver.send(R"({"op":"wait","seconds":30})");
  EXPECT_FALSE(activeSelf(driver, "Gameplay.ui"));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(GameplayThroughTheDriver, CompletionWritesTheKeyOfTheLevelJustPlayedAndFreezesTheTime) {
  DriverProcess driver({}, {}, "");
  startLevel(driver, 2);
  ASSERT_TRUE(driver.send(R"({"op":"call","ref":"timer.StartGB"})").value("ok", false));
  driver.send(R"({"op":"wait","seconds":2})");
  ASSERT_TRUE(driver.send(R"({"op":"call","ref":"Gameplay.Complete"})").value("ok", false));
  EXPECT_TRUE(activeSelf(driver, "Gameplay.panels[1]"));
  for (int level = 0; level < 5; ++level) {
    const json reply = driver.send(
        json{{"op", "prefs"}, {"get", "level" + std::to_string(level)}, {"type", "int"}}.dump());
    EXPECT_EQ(reply["value"], level == 2 ? 1 : 0) << "level" << level;
  }
  EXPECT_TRUE(driver.send(R"({"op":"call","ref":"timer.CompleteGB"})").value("ok", false));
  EXPECT_EQ(driver.send(R"({"op":"get","ref":"timer.timeText[0]"})")["value"]["text"], "2.00s");
  driver.send(R"({"op":"wait","seconds":3})");
  EXPECT_TRUE(driver.send(R"({"op":"call","ref":"timer.CompleteGB"})").value("ok", false));
  EXPECT_EQ(driver.send(R"({"op":"get","ref":"timer.timeText[0]"})")["value"]["text"], "2.00s")
      << "the time stays frozen";
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(GameplayThroughTheDriver, PauseStopsTheVehicleAfterASecondAndResumeLetsItGo) {
  DriverProcess driver({}, {}, "");
  startLevel(driver, 1);
  ASSERT_TRUE(driver.send(R"({"op":"call","ref":"Gameplay.Pause"})").value("ok", false));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Gameplay.players[0]"})"),
                       {{"value", {{"engineRunning", false}}}}));
  driver.send(R"({"op":"wait","seconds":1.05})");
  EXPECT_TRUE(activeSelf(driver, "Gameplay.panels[3]"));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Gameplay.players[0]"})"),
                       {{"value", {{"drag", 10}}}}));
  ASSERT_TRUE(driver.send(R"({"op":"call","ref":"Gameplay.Resume"})").value("ok", false));
  for (int v = 0; v < 5; ++v) {
    EXPECT_TRUE(contains(
        driver.send(
            json{{"op", "get"}, {"ref", "Gameplay.players[" + std::to_string(v) + "]"}}.dump()),
        {{"value", {{"drag", 0}}}}))
        << "vehicle " << v;
  }
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

}  // namespace
}  // namespace mh
