// Best times and the pause on losing focus, as a script sees them: the real binary on the
// real scenes, through the automation driver, headless.
#include <gtest/gtest.h>

#include <string>

#include "support/gameplay_session.h"

namespace mh {
namespace {

using test::contains;
using test::GameplaySession;
using test::json;

struct Completion {
  float time = 0;
  std::string record;  // the completion panel's record line
};

// Level 1 with the engine started, `idle` s standing, then the autopilot to the depot.
Completion complete(GameplaySession& game, double idle) {
  Completion c;
  EXPECT_TRUE(game.ok({{"op", "autopilot"}, {"value", false}}));
  EXPECT_TRUE(game.start(0));
  EXPECT_TRUE(game.ok({{"op", "click"}, {"ref", "Gameplay.enginbutton"}}));
  EXPECT_TRUE(game.waitSeconds(idle));
  EXPECT_TRUE(game.ok({{"op", "autopilot"}, {"value", true}}));
  EXPECT_TRUE(contains(
      game.send(
          {{"op", "wait"},
           {"seconds", 400},
           {"until", {{"ref", "Gameplay.panels[1]"}, {"key", "activeSelf"}, {"value", true}}}}),
      {{"value", true}}));
  EXPECT_TRUE(game.step(2));
  c.time = game.get("timer.timeTaken").get<float>();
  c.record = game.get("BestTime.label")["text"].get<std::string>();
  return c;
}

float bestTime(GameplaySession& game, int level) {
  return game
      .send({{"op", "prefs"},
             {"get", "bestTime" + std::to_string(level)},
             {"type", "float"}})["value"]
      .get<float>();
}

TEST(BestTimes, TheFirstCompletionIsKeptASlowerOneLeavesItAFasterOneReplacesIt) {
  GameplaySession game;
  const Completion first = complete(game, 6);
  EXPECT_EQ(first.record, "NEW BEST!");
  EXPECT_FLOAT_EQ(bestTime(game, 0), first.time);

  const Completion slower = complete(game, 12);
  EXPECT_GT(slower.time, first.time + 5);
  EXPECT_EQ(slower.record.substr(0, 5), "BEST ") << "the best to beat";
  EXPECT_NE(slower.record.find(std::to_string(static_cast<int>(first.time))), std::string::npos)
      << slower.record << " shows " << first.time;
  EXPECT_FLOAT_EQ(bestTime(game, 0), first.time) << "kept";

  const Completion faster = complete(game, 0);
  EXPECT_LT(faster.time, first.time - 5);
  EXPECT_EQ(faster.record, "NEW BEST!");
  EXPECT_FLOAT_EQ(bestTime(game, 0), faster.time) << "replaced";

  ASSERT_TRUE(game.ok({{"op", "autopilot"}, {"value", false}}));
  ASSERT_TRUE(contains(game.send({{"op", "load"}, {"scene", "LevelSelection111"}}),
                       {{"scene", "LevelSelection111"}}));
  const std::string shown = game.get("LevelBestTime@0.label")["text"].get<std::string>();
  EXPECT_EQ(shown.substr(0, 5), "BEST ");
  EXPECT_NE(shown.find(std::to_string(static_cast<int>(faster.time))), std::string::npos) << shown;
  EXPECT_EQ(game.get("LevelBestTime@1.label")["text"], "") << "level 2 was never completed";
  EXPECT_EQ(game.finish(), 0) << game.log();
}

bool pausedAfterLosingFocus(GameplaySession& game) {
  EXPECT_TRUE(game.ok({{"op", "app"}, {"event", "background"}}));
  EXPECT_TRUE(game.waitSeconds(1.2));
  const bool paused = game.shown("Gameplay.panels[3]");
  EXPECT_TRUE(game.ok({{"op", "app"}, {"event", "foreground"}}));
  return paused;
}

TEST(FocusPause, LosingFocusPausesALevelBeingDrivenUnlessTheSettingIsOff) {
  GameplaySession game;
  ASSERT_TRUE(game.start(1));
  ASSERT_TRUE(game.step());
  EXPECT_FALSE(pausedAfterLosingFocus(game)) << "the intro: nothing to pause yet";
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "Gameplay.enginbutton"}}));
  ASSERT_TRUE(game.step());
  EXPECT_TRUE(pausedAfterLosingFocus(game)) << "on by default";
  ASSERT_TRUE(game.call("Gameplay.Resume"));
  ASSERT_TRUE(game.step());

  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "playUnfocused"}, {"type", "int"}, {"value", 1}}));
  EXPECT_FALSE(pausedAfterLosingFocus(game)) << "the setting off";
  EXPECT_TRUE(game.get("DrivingHud.gauges")["active"]) << "still driving";

  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "playUnfocused"}, {"type", "int"}, {"value", 0}}));
  ASSERT_TRUE(contains(game.send({{"op", "load"}, {"scene", "LevelSelection111"}}),
                       {{"scene", "LevelSelection111"}}));
  ASSERT_TRUE(game.ok({{"op", "app"}, {"event", "background"}}));
  ASSERT_TRUE(game.waitSeconds(1.2));
  EXPECT_TRUE(contains(game.get("Scene.active"), {{"name", "LevelSelection111"}})) << "menus";
  EXPECT_EQ(game.finish(), 0) << game.log();
}

}  // namespace
}  // namespace mh
