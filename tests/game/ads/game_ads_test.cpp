// The panel hook: the bottom-left rectangle while its object is active, one interstitial
// request 0.5 s after each activation, none when the panel closes sooner.
#include "game/ads/game_ads.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/ads/ads_world.h"
#include "game/ads/banner.h"

namespace mh {
namespace {

using ads::Format;
using ads::Position;
using engine::AdCall;

constexpr double kFrame = 1.0 / 60.0;

class GameAdsPanel : public ::testing::Test {
 protected:
  explicit GameAdsPanel(int memoryMB = 4096, bool gate = false) : world(memoryMB) {
    ads = &world.makeManager([gate](AdsManager& m) {
      m.ShowTestAds = true;
      m.StopShowingAdsOnLowEndDevices = gate;
    });
    panel.setActive(false);
    panel.addComponent<GameAds>();
  }

  /// Loads every interstitial slot, so that a request shows one at once.
  void readyInterstitials() {
    ads->showAdmobInterstitial();
    world.runSeconds(3);
  }
  [[nodiscard]] std::vector<engine::RecordedAdCall> interstitialCalls(double since) const {
    return world.calls({}, Format::interstitial, since);
  }
  [[nodiscard]] bool rectangleOnScreen() {
    for (const auto& b : world.network().onScreen().banners)
      if (b.view.size == ads::SizeKind::mediumRectangle && b.view.position == Position::bottomLeft)
        return true;
    return false;
  }

  test::AdsWorld world;
  AdsManager* ads = nullptr;
  GameObject& panel = world.engine().createObject("Panel");
};

TEST_F(GameAdsPanel, APanelLeftOpenShowsTheRectangleAndRequestsOneInterstitialHalfASecondLater) {
  readyInterstitials();
  const double opened = world.now();
  panel.setActive(true);
  world.runSeconds(1);

  EXPECT_TRUE(rectangleOnScreen());
  EXPECT_TRUE(ads->bannerViewRectangleBottomLeftShowing);
  const auto shows = world.calls(AdCall::show, Format::interstitial, opened);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_NEAR(shows[0].time - opened, 0.5, kFrame + 1e-6);
}

TEST_F(GameAdsPanel, APanelClosedWithinHalfASecondHidesItsRectangleAndRequestsNoInterstitial) {
  const double opened = world.now();
  panel.setActive(true);
  world.runSeconds(0.3);
  panel.setActive(false);
  world.runSeconds(3);

  const auto loads = world.calls(AdCall::load, Format::banner, opened);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].size->kind, ads::SizeKind::mediumRectangle);
  EXPECT_EQ(loads[0].position, Position::bottomLeft);
  EXPECT_FALSE(ads->bannerViewRectangleBottomLeftShowing);
  EXPECT_FALSE(rectangleOnScreen());
  EXPECT_TRUE(interstitialCalls(opened).empty());
}

TEST_F(GameAdsPanel, ReopeningAsksAgainAndTheLoadedRectangleComesBackWithoutANewRequest) {
  panel.setActive(true);
  world.runSeconds(1);
  panel.setActive(false);
  const double reopened = world.now();
  panel.setActive(true);
  world.runSeconds(1);

  EXPECT_EQ(world.calls(AdCall::load, Format::banner).size(), 1u);
  EXPECT_EQ(world.calls(AdCall::show, Format::banner, reopened).size(), 1u);
  EXPECT_TRUE(rectangleOnScreen());
  EXPECT_FALSE(interstitialCalls(reopened).empty()) << "a second interstitial request";
}

TEST_F(GameAdsPanel, ATopBannerHookHidesThePanelsRectangle) {
  panel.setActive(true);
  world.runSeconds(0.3);
  ASSERT_TRUE(rectangleOnScreen());
  world.engine().createObject("TopBanner").addComponent<banner>();
  world.runSeconds(0.3);

  EXPECT_FALSE(rectangleOnScreen());
  EXPECT_FALSE(ads->bannerViewRectangleBottomLeftShowing);
  EXPECT_TRUE(ads->bannerViewFullAdaptiveTopShowing);
}

class GatedGameAdsPanel : public GameAdsPanel {
 protected:
  GatedGameAdsPanel() : GameAdsPanel(2047, true) {}
};

TEST_F(GatedGameAdsPanel, WithTheGateShutShowsDoNothingWhileTheHideStillClearsTheFlag) {
  ads->bannerViewRectangleBottomLeftShowing = true;
  panel.setActive(true);
  world.runSeconds(1);
  panel.setActive(false);
  EXPECT_TRUE(world.calls().empty());
  EXPECT_FALSE(ads->bannerViewRectangleBottomLeftShowing);
}

TEST(GameAdsWithoutManager, EachRequestIsLoggedNamingTheHook) {
  test::AdsWorld world;
  world.engine().createObject("Panel").addComponent<GameAds>();
  world.runSeconds(1);
  EXPECT_TRUE(world.loggedError("GameAds: no ad manager for its banner"));
  EXPECT_TRUE(world.loggedError("GameAds: no ad manager for its interstitial"));
  EXPECT_TRUE(world.calls().empty());
}

}  // namespace
}  // namespace mh
