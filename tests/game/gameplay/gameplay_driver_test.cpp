// The level controller driven from outside, as a script or a level check sees it: the real
// binary on the real gameplay scene, through the automation driver.
#include <gtest/gtest.h>

#include <string>

#include "support/gameplay_session.h"

namespace mh {
namespace {

using test::contains;
using test::GameplaySession;

TEST(GameplayThroughTheDriver, TheIntroShowsSkipAt6SecondsAndEndsByItselfAt33) {
  GameplaySession game;
  ASSERT_TRUE(game.start(0));
  EXPECT_FALSE(game.shown("Gameplay.ui"));
  EXPECT_TRUE(game.shown("Gameplay.animations[0]"));
  ASSERT_TRUE(game.waitSeconds(5.9));
  EXPECT_FALSE(game.shown("Gameplay.Skip"));
  ASSERT_TRUE(game.waitSeconds(0.15));
  EXPECT_TRUE(game.shown("Gameplay.Skip"));
  ASSERT_TRUE(game.waitSeconds(26.8));
  EXPECT_FALSE(game.shown("Gameplay.ui")) << "still in the intro just before 33 s";
  ASSERT_TRUE(game.waitSeconds(0.2));
  EXPECT_TRUE(game.shown("Gameplay.ui"));
  EXPECT_FALSE(game.shown("Gameplay.animations[0]"));
  EXPECT_FALSE(game.shown("Gameplay.Skip"));
  EXPECT_EQ(game.finish(), 0) << game.log();
}

TEST(GameplayThroughTheDriver, AnEarlySkipCancelsTheAutomaticOne) {
  GameplaySession game;
  ASSERT_TRUE(game.start(0));
  ASSERT_TRUE(game.waitSeconds(7));
  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "Gameplay.Skip"}}));
  EXPECT_TRUE(game.shown("Gameplay.ui"));
  // Were the intro still running, its last step would bring the user interface back.
  ASSERT_TRUE(game.activate("Gameplay.ui", false));
  ASSERT_TRUE(game.waitSeconds(30));
  EXPECT_FALSE(game.shown("Gameplay.ui"));
  EXPECT_EQ(game.finish(), 0) << game.log();
}

TEST(GameplayThroughTheDriver, CompletionWritesTheKeyOfTheLevelJustPlayedAndFreezesTheTime) {
  GameplaySession game;
  ASSERT_TRUE(game.start(2));
  ASSERT_TRUE(game.call("timer.StartGB"));
  ASSERT_TRUE(game.waitSeconds(2));
  ASSERT_TRUE(game.call("Gameplay.Complete"));
  EXPECT_TRUE(game.shown("Gameplay.panels[1]"));
  for (int level = 0; level < 5; ++level) {
    EXPECT_EQ(game.prefsInt("level" + std::to_string(level)), level == 2 ? 1 : 0)
        << "level" << level;
  }
  EXPECT_TRUE(game.call("timer.CompleteGB"));
  EXPECT_EQ(game.get("timer.timeText[0]")["text"], "2.00s");
  ASSERT_TRUE(game.waitSeconds(3));
  EXPECT_TRUE(game.call("timer.CompleteGB"));
  EXPECT_EQ(game.get("timer.timeText[0]")["text"], "2.00s") << "the time stays frozen";
  EXPECT_EQ(game.finish(), 0) << game.log();
}

TEST(GameplayThroughTheDriver, PauseStopsTheVehicleAfterASecondAndResumeLetsItGo) {
  GameplaySession game;
  ASSERT_TRUE(game.start(1));
  ASSERT_TRUE(game.call("Gameplay.Pause"));
  EXPECT_TRUE(contains(game.get(test::slot("players", 0)), {{"engineRunning", false}}));
  ASSERT_TRUE(game.waitSeconds(1.05));
  EXPECT_TRUE(game.shown("Gameplay.panels[3]"));
  EXPECT_TRUE(contains(game.get(test::slot("players", 0)), {{"drag", 10}}));
  ASSERT_TRUE(game.call("Gameplay.Resume"));
  for (int v = 0; v < 5; ++v) {
    EXPECT_TRUE(contains(game.get(test::slot("players", v)), {{"drag", 0}})) << "vehicle " << v;
  }
  EXPECT_EQ(game.finish(), 0) << game.log();
}

}  // namespace
}  // namespace mh
