// The splash scene: the main menu 4 s of game time after the start, with the ad manager
// that outlives it.
#include <gtest/gtest.h>

#include "engine/scene/scenes.h"
#include "game/ads/ads_manager.h"
#include "shell_game.h"

namespace mh {
namespace {

TEST(Splash, OpensTheMainMenuAfterFourSecondsAndKeepsTheAdManager) {
  test::ShellGame game(0);
  ASSERT_EQ(scenes::activeName(), "Splash");
  const double started = game->time();
  Handle<AdsManager> manager = AdsManager::instance;
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->ShowTestAds);
  EXPECT_TRUE(manager->showAppOpenAd);
  EXPECT_TRUE(manager->StopShowingAdsOnLowEndDevices);
  while (game->time() < started + 4.0 - 1e-6) {
    ASSERT_EQ(scenes::activeName(), "Splash") << "at " << game->time() - started;
    game->runFrame();
  }
  EXPECT_EQ(scenes::activeName(), "MAINMENU");
  EXPECT_TRUE(manager) << "the ad manager survives the load";
  EXPECT_EQ(manager.get(), AdsManager::instance.get());
  EXPECT_EQ(game.engine().errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace mh
