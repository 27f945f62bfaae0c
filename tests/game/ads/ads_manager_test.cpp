// The ad manager's core: the start-up chain's timing, the low-memory gate, one manager for
// the whole run, ad-unit ids in test mode and as fallbacks, and the app-open ad on return
// from the background with the banners hidden and shown around it.
#include "game/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "game/ads/ads_world.h"

namespace mh {
namespace {

using ads::Format;
using engine::AdCall;
using engine::AdsFill;
using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kBannerSample = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* kInterstitialSample = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kRewardedInterstitialSample = "ca-app-pub-3940256099942544/5354046379";
constexpr const char* kRewardedSample = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* kAppOpenTestMode = "ca-app-pub-3940256099942544/9257395921";
constexpr const char* kAppOpenFallback = "ca-app-pub-3940256099942544/3419835294";

json splashScene() {
  return json::parse(R"({"objects": [
    {"name": "Ads", "components": [{"type": "AdsManager", "ShowTestAds": true,
      "showAppOpenAd": true, "StopShowingAdsOnLowEndDevices": true}]},
    {"name": "Start-up", "components": [{"type": "UmpManager"}, {"type": "int_inliz"}]}
  ]})");
}

json emptyScene() { return json::parse(R"({"objects": [{"name": "Nothing"}]})"); }

AdsFill fillWithout(Format format) {
  AdsFill fill = AdsFill::all();
  fill.set(format, false);
  return fill;
}

// --- the start-up chain ------------------------------------------------------------------------

TEST(AdsStartUp, ConsentThenInitialisationThenStaggeredFirstLoadsWithTheSampleIds) {
  test::AdsWorld world;
  world.setBuild({{"Splash", splashScene()}, {"Next", emptyScene()}});
  world.loadNow("Splash");
  world.runSeconds(10);

  const auto init = world.calls(AdCall::initialize);
  ASSERT_EQ(init.size(), 1u);
  EXPECT_GE(init[0].time, 0.25) << "consent is asked 0.25 s after the start";
  EXPECT_LT(init[0].time, 0.25 + 0.1);

  // The app-open load runs at once on initialisation: it marks the moment the others count from.
  const auto appOpen = world.calls(AdCall::load, Format::appOpen);
  ASSERT_EQ(appOpen.size(), 1u);
  EXPECT_EQ(appOpen[0].adUnit, kAppOpenTestMode);
  const double ready = appOpen[0].time;
  EXPECT_LE(ready - init[0].time, 3 * kFrame);

  const auto interstitials = world.calls(AdCall::load, Format::interstitial);
  ASSERT_EQ(interstitials.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(interstitials[k].time - ready, 0.5 * static_cast<double>(k + 1), kFrame + 1e-6)
        << "slot " << k;
    EXPECT_EQ(interstitials[k].adUnit, kInterstitialSample);
  }
  const auto rewarded = world.calls(AdCall::load, Format::rewarded);
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_NEAR(rewarded[0].time - ready, 5.0, kFrame + 1e-6);
  EXPECT_EQ(rewarded[0].adUnit, kRewardedSample);
  const auto rewardedInterstitial = world.calls(AdCall::load, Format::rewardedInterstitial);
  ASSERT_EQ(rewardedInterstitial.size(), 1u);
  EXPECT_NEAR(rewardedInterstitial[0].time - ready, 6.0, kFrame + 1e-6);
  EXPECT_EQ(rewardedInterstitial[0].adUnit, kRewardedInterstitialSample);
  EXPECT_TRUE(world.errors().empty()) << world.errors().front();
}

TEST(AdsStartUp, WithoutAppOpenAdsNoneIsLoadedAtStartUpNorShownOnReturn) {
  test::AdsWorld world;
  AdsManager& ads = world.makeManager([](AdsManager& m) { m.ShowTestAds = true; });
  ads.InitializeAdmob();
  world.runSeconds(7);
  world.appPause(true);
  world.appPause(false);
  world.runSeconds(1);
  EXPECT_TRUE(world.calls({}, Format::appOpen).empty());
  EXPECT_EQ(world.calls(AdCall::load, Format::interstitial).size(), 5u);
}

// --- one manager for the whole run ---------------------------------------------------------------

TEST(AdsLifetime, TheManagerSurvivesLoadsAndALaterCopyRemovesItself) {
  test::AdsWorld world;
  world.setBuild({{"Splash", splashScene()}, {"Next", emptyScene()}});
  world.loadNow("Splash");
  world.runFrames(2);
  AdsManager* first = AdsManager::instance.get();
  ASSERT_NE(first, nullptr);
  first->bannerInc = 3;
  first->wentToBackground = true;

  world.loadNow("Next");
  world.loadNow("Splash");  // brings a second manager
  world.runFrames(2);

  EXPECT_EQ(AdsManager::instance.get(), first);
  int managers = 0;
  world.engine().forEachObject([&](GameObject& o) {
    if (o.getComponent<AdsManager>()) ++managers;
  });
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(first->bannerInc, 3);
  EXPECT_TRUE(first->wentToBackground);
  EXPECT_EQ(first->minRamSize, 2048);
  EXPECT_FLOAT_EQ(first->deviceRam, 4096.0f);
}

// --- the low-memory gate ----------------------------------------------------------------------

struct GateCase {
  int memoryMB;
  bool gateEnabled;
  bool adsAllowed;
};

class AdsGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(AdsGate, ShutMeansNoAdActivityAtAllAndQueriesAnswerFalse) {
  const GateCase c = GetParam();
  test::AdsWorld world(c.memoryMB);
  AdsManager& ads = world.makeManager([&](AdsManager& m) {
    m.ShowTestAds = true;
    m.showAppOpenAd = true;
    m.StopShowingAdsOnLowEndDevices = c.gateEnabled;
  });
  EXPECT_EQ(ads.adsAllowed(), c.adsAllowed);

  ads.InitializeAdmob();
  ads.showAdMobBannerTopRight();
  ads.showAdmobInterstitial();
  ads.ShowAdmobRewardedVideoAd();
  ads.ShowAdmobRewardedInterstitial();
  ads.ShowAdmobRewardVideoRewardInter();
  ads.LoadAppOpenAd();
  ads.ShowAdmobAppOpenAd();
  world.runSeconds(7);

  EXPECT_EQ(world.calls().empty(), !c.adsAllowed);
  EXPECT_EQ(ads.CheckIfAdmobRewardedVideoIsReady(), c.adsAllowed);
  EXPECT_EQ(ads.checkIfAdmobRewardedInterstitialIsLoaded(), c.adsAllowed);
  EXPECT_EQ(ads.CheckIfAdmobRewardVideoRewardInterIsLoaded(), c.adsAllowed);
  EXPECT_EQ(ads.bannerViewTopRight != nullptr, c.adsAllowed);
}

INSTANTIATE_TEST_SUITE_P(Memory, AdsGate,
                         ::testing::Values(GateCase{2047, true, false}, GateCase{2048, true, true},
                                           GateCase{1024, false, true}),
                         [](const auto& p) {
                           return std::to_string(p.param.memoryMB) +
                                  (p.param.gateEnabled ? "Gated" : "Ungated");
                         });

TEST(AdsGate, ShuttingItHoldsBackReadyAdsWhileHidesStillClearTheShowingFlags) {
  test::AdsWorld world(2047);
  AdsManager& ads = world.makeManager([](AdsManager& m) { m.ShowTestAds = true; });
  ads.InitializeAdmob();
  ads.showAdMobBannerTopRight();
  world.runSeconds(7);
  ASSERT_TRUE(ads.CheckIfAdmobRewardVideoRewardInterIsLoaded());
  ASSERT_TRUE(ads.bannerViewTopRightShowing);

  ads.StopShowingAdsOnLowEndDevices = true;
  const double shut = world.now();
  EXPECT_FALSE(ads.CheckIfAdmobRewardedVideoIsReady());
  EXPECT_FALSE(ads.CheckIfAdmobRewardVideoRewardInterIsLoaded());
  ads.showAdmobInterstitial();
  ads.ShowAdmobRewardedVideoAd();
  ads.ShowAdmobAppOpenAd();
  ads.hideAdmobTopRightBanner();
  world.runSeconds(3);

  EXPECT_FALSE(ads.bannerViewTopRightShowing);
  EXPECT_TRUE(ads.bannerViewTopRightLoaded);
  const auto since = world.calls({}, {}, shut);
  ASSERT_EQ(since.size(), 1u) << "only the hide reaches the network";
  EXPECT_EQ(since[0].call, AdCall::hide);
}

// --- ad-unit ids -------------------------------------------------------------------------------

TEST(AdsIds, TestModeLoadsEveryFormatWithItsSampleIdWhateverIsConfigured) {
  test::AdsWorld world;
  AdsManager& ads = world.makeManager([](AdsManager& m) {
    m.ShowTestAds = true;
    m.showAppOpenAd = true;
    m.admobBannerIds = {"banner-A"};
    m.admobInterstitialIds = {"inter-A", "inter-B"};
    m.admobRewardedVideoID = "video-A";
    m.admobRewardedInterstitialID = "ri-A";
    m.appOpenAdID = "open-A";
  });
  ads.InitializeAdmob();
  ads.showAdMobBannerTop();
  world.runSeconds(7);

  EXPECT_EQ(world.units(AdCall::load, Format::banner), std::vector<std::string>{kBannerSample});
  EXPECT_EQ(world.units(AdCall::load, Format::interstitial),
            std::vector<std::string>(5, kInterstitialSample));
  EXPECT_EQ(world.units(AdCall::load, Format::rewarded), std::vector<std::string>{kRewardedSample});
  EXPECT_EQ(world.units(AdCall::load, Format::rewardedInterstitial),
            std::vector<std::string>{kRewardedInterstitialSample});
  EXPECT_EQ(world.units(AdCall::load, Format::appOpen), std::vector<std::string>{kAppOpenTestMode});
  EXPECT_EQ(ads.bannerInc, 0) << "test mode leaves the rotation alone";
}

TEST(AdsIds, EmptyConfiguredIdsFallBackToTheSamplesWhenTheServiceStarts) {
  test::AdsWorld world;
  AdsManager& ads = world.makeManager([](AdsManager& m) {
    m.showAppOpenAd = true;
    m.admobBannerIds = {"", "banner-B"};
    m.admobInterstitialIds = {"", "inter-B", ""};
  });
  ads.InitializeAdmob();
  world.runSeconds(7);

  EXPECT_EQ(ads.admobBannerIds, (std::vector<std::string>{kBannerSample, "banner-B"}));
  EXPECT_EQ(world.units(AdCall::load, Format::interstitial),
            (std::vector<std::string>{kInterstitialSample, "inter-B", kInterstitialSample}));
  EXPECT_EQ(world.units(AdCall::load, Format::rewarded), std::vector<std::string>{kRewardedSample});
  EXPECT_EQ(world.units(AdCall::load, Format::rewardedInterstitial),
            std::vector<std::string>{kRewardedInterstitialSample});
  EXPECT_EQ(world.units(AdCall::load, Format::appOpen), std::vector<std::string>{kAppOpenFallback})
      << "an empty app-open id falls back to the other app-open sample";
}

TEST(AdsIds, OnlyTheFirstBannerIdFallsBack) {
  test::AdsWorld world;
  AdsManager& ads = world.makeManager([](AdsManager& m) { m.admobBannerIds = {"banner-A", ""}; });
  ads.InitializeAdmob();
  world.runFrames(2);
  EXPECT_EQ(ads.admobBannerIds, (std::vector<std::string>{"banner-A", ""}));
}

// --- app-open ads on return from the background
// ----------------------------------------------------

class AppOpen : public ::testing::Test {
 protected:
  AppOpen() {
    ads.InitializeAdmob();
    EXPECT_TRUE(world.runUntil([this] { return appOpenReady(); }, 2));
  }

  [[nodiscard]] bool appOpenReady() const {
    return ads.thisAppOpenAd && ads.thisAppOpenAd->canShow();
  }
  [[nodiscard]] std::size_t appOpenShows() const {
    return world.calls(AdCall::show, Format::appOpen).size();
  }
  [[nodiscard]] bool fullScreenIs(Format format) {
    const auto shown = world.network().onScreen().fullScreen;
    return shown && shown->format == format;
  }
  void leaveAndReturn() {
    world.appPause(true);
    world.appPause(false);
  }
  /// Positions of the banners on screen now.
  [[nodiscard]] std::vector<ads::Position> bannersOnScreen() {
    std::vector<ads::Position> out;
    for (const auto& b : world.network().onScreen().banners) out.push_back(b.view.position);
    return out;
  }

  test::AdsWorld world;
  AdsManager& ads = world.makeManager([](AdsManager& m) {
    m.ShowTestAds = true;
    m.showAppOpenAd = true;
  });
};

TEST_F(AppOpen, AReturnShowsTheReadyAdAfterTheShortWaitWithTheBannersOffScreenMeanwhile) {
  ads.showAdMobBannerTopRight();
  ads.showAdMobBannerTop();
  world.runSeconds(0.5);
  ads.hideAdmobTopBanner();
  ASSERT_EQ(bannersOnScreen(), std::vector<ads::Position>{ads::Position::topRight});

  leaveAndReturn();
  EXPECT_TRUE(ads.wentToBackground);
  world.runSeconds(0.1);
  EXPECT_EQ(appOpenShows(), 0u) << "the attempt waits 0.15 s";
  world.runSeconds(0.1);
  ASSERT_EQ(appOpenShows(), 1u);
  world.runFrames(2);
  EXPECT_TRUE(fullScreenIs(Format::appOpen));
  EXPECT_TRUE(ads.isShowingAppOpenAd);
  EXPECT_TRUE(bannersOnScreen().empty());
  EXPECT_TRUE(ads.bannerViewTopRightShowing) << "hiding for the ad changes no flag";

  const double closedAt = world.now();
  ASSERT_TRUE(world.network().closeFullScreen());
  world.runFrames(2);
  EXPECT_FALSE(ads.wentToBackground);
  EXPECT_FALSE(ads.isShowingAppOpenAd);
  EXPECT_EQ(bannersOnScreen(), std::vector<ads::Position>{ads::Position::topRight})
      << "the banner hidden before the ad stays hidden";
  EXPECT_EQ(world.calls(AdCall::load, Format::appOpen, closedAt).size(), 1u)
      << "a closed ad is followed by a new load";
}

TEST_F(AppOpen, TwoReturnsWithinTheWaitMakeOneAttempt) {
  leaveAndReturn();
  world.runSeconds(0.1);
  const double secondReturn = world.now();
  leaveAndReturn();
  world.runSeconds(0.5);
  EXPECT_EQ(appOpenShows(), 1u);
  EXPECT_TRUE(world.calls(AdCall::load, Format::appOpen, secondReturn).empty())
      << "a second attempt would have found the shown ad spent and loaded another";
}

TEST_F(AppOpen, NoAppOpenAdLandsOnAnInterstitialThatIsUp) {
  world.runSeconds(3);
  ads.showAdmobInterstitial();
  world.runFrames(2);
  ASSERT_TRUE(ads.isAdAlreadyShowing);

  leaveAndReturn();
  world.runSeconds(0.5);
  EXPECT_EQ(appOpenShows(), 0u);
  EXPECT_TRUE(fullScreenIs(Format::interstitial));
}

TEST_F(AppOpen, AFullScreenAdClosedWithinTheWaitClearsTheWayForNone) {
  world.runSeconds(3);
  ads.showAdmobInterstitial();
  world.runFrames(2);
  leaveAndReturn();
  world.network().closeFullScreen();
  world.runFrames(2);
  EXPECT_FALSE(ads.wentToBackground);
  EXPECT_FALSE(ads.isAdAlreadyShowing);
  world.runSeconds(0.5);
  EXPECT_EQ(appOpenShows(), 0u);
}

TEST_F(AppOpen, AShowWhileTheAppOpenAdIsUpDoesNothing) {
  ads.isShowingAppOpenAd = true;
  ads.ShowAdmobAppOpenAd();
  world.runFrames(2);
  EXPECT_EQ(appOpenShows(), 0u);
  EXPECT_TRUE(appOpenReady());
}

TEST(AppOpenLoads, AReturnWithNoAdReadyLoadsOneAndTheNextReturnShowsIt) {
  test::AdsWorld world;
  world.network().setFill(fillWithout(Format::appOpen));
  AdsManager& ads = world.makeManager([](AdsManager& m) {
    m.ShowTestAds = true;
    m.showAppOpenAd = true;
  });
  ads.InitializeAdmob();
  world.runSeconds(1);
  EXPECT_FALSE(ads.thisAppOpenAd);
  EXPECT_TRUE(world.loggedError("app-open ad failed to load"));

  world.network().setFill(AdsFill::all());
  world.appPause(true);
  world.appPause(false);
  world.runSeconds(0.5);
  EXPECT_TRUE(world.calls(AdCall::show, Format::appOpen).empty());
  EXPECT_EQ(world.calls(AdCall::load, Format::appOpen).size(), 2u);
  ASSERT_TRUE(ads.thisAppOpenAd);

  world.appPause(true);
  world.appPause(false);
  world.runSeconds(0.5);
  EXPECT_EQ(world.calls(AdCall::show, Format::appOpen).size(), 1u);
}

TEST_F(AppOpen, AnAdThatFailsToShowBringsTheBannersBackWithoutANewLoad) {
  ads.showAdMobBannerBottomLeft();
  world.runSeconds(3);
  ads.showAdmobInterstitial();  // another full-screen ad is up: the app-open ad cannot show
  world.runFrames(2);
  const double attempt = world.now();
  ads.ShowAdmobAppOpenAd();
  world.runFrames(3);

  EXPECT_FALSE(ads.thisAppOpenAd);
  EXPECT_FALSE(ads.isShowingAppOpenAd);
  EXPECT_TRUE(world.calls(AdCall::load, Format::appOpen, attempt).empty());
  const auto shows = world.calls(AdCall::show, Format::banner, attempt);
  ASSERT_EQ(shows.size(), 1u) << "the banner hidden for the ad is shown again";
  EXPECT_EQ(shows[0].position, ads::Position::bottomLeft);
}

}  // namespace
}  // namespace mh
