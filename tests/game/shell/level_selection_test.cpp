// The level selection on the real scene: slots opened by completion keys, the timed start
// of the gameplay scene with its ad requests, and the way back.
#include "game/shell/level_selection.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "engine/services/prefs.h"
#include "engine/ui/button.h"
#include "shell_game.h"

namespace mh {
namespace {

constexpr const char* kLevels = "Canvas/Levels/";

// The level buttons of slots 0..3 hold levels 2..5; level 1 sits outside the list.
std::string levelButton(int level) {
  return kLevels + std::string("Level") + std::to_string(level + 1);
}

struct SlotState {
  bool interactable;
  bool lockShown;
};

SlotState slot(test::ShellGame& game, int level) {
  GameObject& button = game.object(levelButton(level));
  return {button.requireComponent<Button>().interactable, button.child(0).activeSelf()};
}

TEST(LevelSelection, CompletionKeysOpenExactlyTheirSlots) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> keys;
    std::set<int> openLevels;  // levels 1..4 (0-based) whose buttons are open
  };
  const Case cases[] = {
      {"fresh install", {}, {}},
      {"level 0 done", {{"level0", 1}}, {1}},
      {"levels 0 and 2 done", {{"level0", 1}, {"level2", 1}}, {1, 3}},
      {"the last level's key has no slot", {{"level4", 1}, {"level9", 1}}, {}},
      {"only exactly 1 counts", {{"level0", 2}, {"level1", -1}}, {}},
  };
  for (const Case& c : cases) {
    test::ShellGame game;
    for (const auto& [key, value] : c.keys) {
      prefs::setInt(key, value);
    }
    game.open("LevelSelection111");
    EXPECT_TRUE(slot(game, 0).interactable) << c.what << ": the first level is always open";
    EXPECT_EQ(game.object(levelButton(0)).findChild("Lock"), nullptr)
        << "no lock on the first level";
    for (int level = 1; level <= 4; ++level) {
      const bool open = c.openLevels.count(level) > 0;
      const SlotState s = slot(game, level);
      EXPECT_EQ(s.interactable, open) << c.what << ": level " << level;
      EXPECT_EQ(s.lockShown, !open) << c.what << ": level " << level;
    }
    EXPECT_EQ(game.engine().errors(), std::vector<std::string>{}) << c.what;
  }
}

TEST(LevelSelection, ALockedLevelIgnoresTheTap) {
  test::ShellGame game;
  game.open("LevelSelection111");
  LevelSelection::LevelNo = 0;
  EXPECT_FALSE(game.tap(levelButton(2)));
  EXPECT_FALSE(game.active("Canvas/Loading"));
  EXPECT_EQ(LevelSelection::LevelNo, 0);
}

TEST(LevelSelection, ATapStartsTheGameplaySceneOnePointTwoSecondsLaterWithItsAds) {
  test::ShellGame game(3.0);  // long enough for the first interstitials to load
  prefs::setInt("level1", 1);
  game.open("LevelSelection111");
  time::setTimeScale(0.5f);
  const double tapped = game->time();
  ASSERT_TRUE(game.tap(levelButton(2)));
  EXPECT_EQ(time::timeScale(), 1.0f);
  EXPECT_TRUE(game.active("Canvas/Loading"));
  EXPECT_EQ(LevelSelection::LevelNo, 2);

  while (game->time() < tapped + 1.2 - 1e-6) {
    EXPECT_EQ(scenes::activeName(), "LevelSelection111") << "at " << game->time() - tapped;
    game->runFrame();
  }
  ASSERT_EQ(scenes::activeName(), "SampleScene 3");
  EXPECT_EQ(LevelSelection::LevelNo, 2);

  const auto interstitials =
      game.ads().calls({tapped, engine::AdCall::show, ads::Format::interstitial});
  ASSERT_FALSE(interstitials.empty()) << "an interstitial on the way";
  EXPECT_NEAR(interstitials.front().time - tapped, 0.2, 1.0 / 60);
  const auto hides = game.ads().calls({tapped, engine::AdCall::hide, ads::Format::banner});
  ASSERT_FALSE(hides.empty()) << "the level selection's banner goes";
  EXPECT_NEAR(hides.front().time - tapped, 0.7, 1.0 / 60);
}

TEST(LevelSelection, TheLastTapWinsWhenTwoStartsOverlap) {
  test::ShellGame game;
  game.open("LevelSelection111");
  game.object("LevelSelection").requireComponent<LevelSelection>().SelectLevel(3);
  game.engine().runSeconds(0.5);
  ASSERT_TRUE(game.tap(levelButton(0)));
  game.engine().runSeconds(0.7);
  EXPECT_EQ(scenes::activeName(), "SampleScene 3") << "the first start to finish loads";
  EXPECT_EQ(LevelSelection::LevelNo, 0);
}

TEST(LevelSelection, ANegativeLevelIsRefused) {
  test::ShellGame game;
  game.open("LevelSelection111");
  LevelSelection::LevelNo = 1;
  game.object("LevelSelection").requireComponent<LevelSelection>().SelectLevel(-1);
  game.engine().runSeconds(1.5);
  EXPECT_TRUE(game.engine().loggedError("level -1 refused"));
  EXPECT_EQ(LevelSelection::LevelNo, 1);
  EXPECT_FALSE(game.active("Canvas/Loading"));
  EXPECT_EQ(scenes::activeName(), "LevelSelection111");
}

TEST(LevelSelection, ShowsTheBalanceAndGoesBackToTheGarage) {
  test::ShellGame game;
  prefs::setInt("TotalCash", 4200);
  game.open("LevelSelection111");
  Text& coins = game.object("Canvas/Coins/Amount").requireComponent<Text>();
  EXPECT_EQ(coins.text, "4200");
  prefs::setInt("TotalCash", 5200);
  game->runFrame();
  EXPECT_EQ(coins.text, "5200");
  game.tap("Canvas/Back");
  game->runFrame();
  EXPECT_EQ(scenes::activeName(), "Vehicalselection");
}

}  // namespace
}  // namespace mh
