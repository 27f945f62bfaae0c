// Interstitial slots (order, staggered reloads, close), the rewarded ad and the rewarded
// interstitial with their rewards reaching the garage (or only the saved ownership when no
// garage is loaded), the readiness queries, and callbacks outliving the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/services/prefs.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_world.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

using ads::Format;
using engine::AdCall;
using nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
const std::vector<std::string> kSlotIds = {"I0", "I1", "I2", "I3", "I4"};

/// A garage of five vehicles, 0 free, with its panels, buttons and labels.
json garageScene() {
  json objects = json::array();
  json vehicles = json::array(), details = json::array();
  objects.push_back({{"name", "NoCoins"}, {"id", "p0"}, {"active", false}});
  objects.push_back({{"name", "Congrats"}, {"id", "p1"}, {"active", false}});
  for (int i = 0; i < 5; ++i) {
    const std::string v = "v" + std::to_string(i), s = "s" + std::to_string(i);
    objects.push_back({{"name", "Vehicle" + std::to_string(i)}, {"id", v}});
    objects.push_back({{"name", "Spec" + std::to_string(i)}, {"id", s}});
    vehicles.push_back("#" + v);
    details.push_back("#" + s);
  }
  for (const char* id : {"buy", "select", "buyad"}) objects.push_back({{"name", id}, {"id", id}});
  for (const char* id : {"coins", "price"})
    objects.push_back({{"name", id}, {"id", id}, {"components", {{{"type", "Text"}}}}});
  objects.push_back({{"name", "Garage"},
                     {"components",
                      {{{"type", "VehicleSelectionN"},
                        {"Panel", {"#p0", "#p1"}},
                        {"Vehicle", vehicles},
                        {"Spec", details},
                        {"VehiclePrice", {0, 1000, 2500, 5000, 9000}},
                        {"buyButton", "#buy"},
                        {"selectButton", "#select"},
                        {"BUYAD", "#buyad"},
                        {"totalCoins", "#coins"},
                        {"price", "#price"}}}}});
  return json{{"objects", objects}};
}

json plainScene() { return json::parse(R"({"objects": [{"name": "Elsewhere"}]})"); }

class FullScreen : public ::testing::Test {
 protected:
  FullScreen() { world.setBuild({{"Garage", garageScene()}, {"Elsewhere", plainScene()}}); }
  // Browsing the garage moves the process-wide choice of vehicle; later tests start from a
  // fresh process's value.
  ~FullScreen() override { VehicleSelectionN::_index = 0; }

  [[nodiscard]] std::vector<std::string> shownUnits(Format format, double since = 0) const {
    return world.units(AdCall::show, format, since);
  }
  [[nodiscard]] int owned(int vehicle) const {
    return prefs::getInt(prefs::indexed("Vehicle", vehicle));
  }
  /// Opens the garage on vehicle `index`.
  VehicleSelectionN& openGarage(int index) {
    world.loadNow("Garage");
    world.runFrames(1);
    VehicleSelectionN& garage = *VehicleSelectionN::instance;
    for (int i = 0; i < index; ++i) garage.Right();
    return garage;
  }
  static bool active(const Handle<GameObject>& o) { return o->activeSelf(); }

  test::AdsWorld world;
  AdsManager& ads = world.makeManager([](AdsManager& m) {
    m.admobRewardedVideoID = "RV";
    m.admobRewardedInterstitialID = "RI";
  });
};

// --- interstitial slots ----------------------------------------------------------------------

TEST_F(FullScreen, AShowWithNoSlotReadyShowsNothingAndReloadsAllFiveStaggered) {
  ads.admobInterstitialIds = kSlotIds;
  const double asked = world.now();
  ads.showAdmobInterstitial();
  world.runSeconds(3);
  EXPECT_TRUE(shownUnits(Format::interstitial).empty());
  const auto loads = world.calls(AdCall::load, Format::interstitial);
  ASSERT_EQ(loads.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(loads[k].adUnit, kSlotIds[k]);
    EXPECT_NEAR(loads[k].time - asked, 0.5 * static_cast<double>(k + 1), kFrame + 1e-6);
  }
}

TEST_F(FullScreen, TheLowestReadySlotShowsAndTheReloadsThrowAwayTheOtherReadyAds) {
  ads.admobInterstitialIds = {"I0", "", "I2"};  // slot 1's empty id fails, 3 and 4 have none
  ads.showAdmobInterstitial();
  world.runSeconds(3);
  ASSERT_TRUE(ads.interstitialAd0 && ads.interstitialAd2);
  ASSERT_FALSE(ads.interstitialAd1 || ads.interstitialAd3 || ads.interstitialAd4);

  const double shown = world.now();
  ads.showAdmobInterstitial();
  EXPECT_EQ(shownUnits(Format::interstitial), std::vector<std::string>{"I0"});
  world.runSeconds(2);
  const auto destroyed = world.units(AdCall::destroy, Format::interstitial, shown);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"I0", "I2"}))
      << "each reload destroys its slot's ad, the one on screen included";
  EXPECT_EQ(world.units(AdCall::load, Format::interstitial, shown),
            (std::vector<std::string>{"I0", "", "I2"}));
}

TEST_F(FullScreen, WithTwoIdsAndNoTestModeTheLastThreeSlotsStayEmpty) {
  ads.admobInterstitialIds = {"I0", "I1"};
  ads.showAdmobInterstitial();
  world.runSeconds(3);
  EXPECT_EQ(world.units(AdCall::load, Format::interstitial),
            (std::vector<std::string>{"I0", "I1"}));
  EXPECT_TRUE(ads.interstitialAd0 && ads.interstitialAd1);
  EXPECT_FALSE(ads.interstitialAd2 || ads.interstitialAd3 || ads.interstitialAd4);
}

TEST_F(FullScreen, TwoShowsASecondApartKeepBothCallsReloadsSoEachSlotLoadsTwice) {
  ads.admobInterstitialIds = kSlotIds;
  ads.showAdmobInterstitial();
  world.runSeconds(1);
  ads.showAdmobInterstitial();
  world.runSeconds(3);
  const auto loads = world.units(AdCall::load, Format::interstitial);
  for (const std::string& id : kSlotIds)
    EXPECT_EQ(std::count(loads.begin(), loads.end(), id), 2) << id;
}

TEST_F(FullScreen, ClosingAnInterstitialClearsTheFlagsAndReloadsItsSlotAtOnce) {
  ads.admobInterstitialIds = {"", "", "", "I3"};
  ads.showAdmobInterstitial();
  world.runSeconds(3);
  world.appPause(true);
  ads.showAdmobInterstitial();
  world.runFrames(2);
  ASSERT_EQ(shownUnits(Format::interstitial), std::vector<std::string>{"I3"});
  EXPECT_TRUE(ads.isAdAlreadyShowing);

  const double closed = world.now();
  world.network().closeFullScreen();
  world.runFrames(2);
  EXPECT_FALSE(ads.isAdAlreadyShowing);
  EXPECT_FALSE(ads.wentToBackground);
  const auto reloads = world.calls(AdCall::load, Format::interstitial, closed);
  ASSERT_FALSE(reloads.empty());
  EXPECT_EQ(reloads[0].adUnit, "I3");
  EXPECT_LE(reloads[0].time - closed, 2 * kFrame);
}

// --- the rewarded ad and the garage ----------------------------------------------------------

TEST_F(FullScreen, TheGaragesVideoButtonLoadsFirstAndASecondPressEarnsTheShownVehicle) {
  VehicleSelectionN& garage = openGarage(4);
  ASSERT_EQ(owned(4), 0);

  garage.RewardedAddd();
  world.runFrames(1);
  EXPECT_TRUE(shownUnits(Format::rewarded).empty());
  EXPECT_EQ(world.calls(AdCall::load, Format::rewarded).size(), 1u);
  EXPECT_EQ(owned(4), 0);

  world.runSeconds(0.2);
  garage.RewardedAddd();
  world.runFrames(2);
  ASSERT_EQ(shownUnits(Format::rewarded).size(), 1u);
  EXPECT_TRUE(ads.isAdAlreadyShowing);
  ASSERT_TRUE(world.network().earnReward());
  world.runFrames(2);

  EXPECT_EQ(owned(4), 1);
  EXPECT_EQ(garage.price->text, "0");
  EXPECT_TRUE(active(garage.selectButton));
  EXPECT_FALSE(active(garage.buyButton));
  EXPECT_FALSE(active(garage.BUYAD));
  EXPECT_FALSE(active(garage.Panel[1])) << "a video reward shows no congratulations";
}

TEST_F(FullScreen, ClosingTheVideoWithoutTheRewardUnlocksNothingAndLoadsTheNext) {
  VehicleSelectionN& garage = openGarage(2);
  ads.LoadVideoAD();
  world.runSeconds(0.2);
  garage.RewardedAddd();
  world.runFrames(2);
  const double closed = world.now();
  world.network().closeFullScreen();
  world.runFrames(2);
  EXPECT_EQ(owned(2), 0);
  EXPECT_FALSE(ads.isAdAlreadyShowing);
  EXPECT_EQ(world.calls(AdCall::load, Format::rewarded, closed).size(), 1u);
}

TEST_F(FullScreen, ARewardEarnedAfterTheGarageHasGoneStillOwnsTheVehicle) {
  VehicleSelectionN& garage = openGarage(3);
  ads.LoadVideoAD();
  world.runSeconds(0.2);
  garage.RewardedAddd();
  world.runFrames(2);
  world.loadNow("Elsewhere");
  ASSERT_FALSE(VehicleSelectionN::instance);

  ASSERT_TRUE(world.network().earnReward());
  world.network().closeFullScreen();
  world.runFrames(3);
  EXPECT_EQ(owned(3), 1);
  EXPECT_TRUE(world.errors().empty()) << world.errors().front();
}

TEST_F(FullScreen, TheRewardedInterstitialsRewardOwnsVehicleNoAndRefreshesTheGarage) {
  prefs::setInt("VehicleNo", 3);
  VehicleSelectionN& garage = openGarage(3);
  ads.loadAdmobRewardedInterstitial();
  world.runSeconds(0.2);
  ads.ShowAdmobRewardedInterstitial();
  world.runFrames(2);
  ASSERT_EQ(shownUnits(Format::rewardedInterstitial).size(), 1u);
  world.network().earnReward();
  world.runFrames(2);
  EXPECT_EQ(owned(3), 1);
  EXPECT_TRUE(active(garage.Panel[1]));
  EXPECT_EQ(garage.price->text, "0");
}

TEST_F(FullScreen, EitherRewardedFormatWithNeitherReadyLoadsTheVideoNowTheOtherASecondLater) {
  const double asked = world.now();
  ads.ShowAdmobRewardVideoRewardInter();
  world.runSeconds(1.5);
  const auto video = world.calls(AdCall::load, Format::rewarded);
  const auto other = world.calls(AdCall::load, Format::rewardedInterstitial);
  ASSERT_EQ(video.size(), 1u);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_NEAR(video[0].time, asked, 1e-9);
  EXPECT_NEAR(other[0].time - asked, 1.0, kFrame + 1e-6);
  EXPECT_TRUE(world.calls(AdCall::show).empty());
}

TEST_F(FullScreen, EitherRewardedFormatPrefersTheVideoThenTheRewardedInterstitial) {
  ads.loadAdmobRewardedInterstitial();
  world.runSeconds(0.2);
  EXPECT_TRUE(ads.CheckIfAdmobRewardVideoRewardInterIsLoaded());
  ads.ShowAdmobRewardVideoRewardInter();
  EXPECT_EQ(shownUnits(Format::rewardedInterstitial).size(), 1u);
  EXPECT_EQ(world.calls(AdCall::load, Format::rewarded).size(), 1u) << "and the video loads";
  world.network().closeFullScreen();
  world.runSeconds(0.2);

  ads.ShowAdmobRewardVideoRewardInter();
  EXPECT_EQ(shownUnits(Format::rewarded).size(), 1u);
}

TEST_F(FullScreen, TheVideoReadinessQueryLoadsOnlyWhenItHoldsASpentAd) {
  EXPECT_FALSE(ads.CheckIfAdmobRewardedVideoIsReady());
  EXPECT_FALSE(ads.checkIfAdmobRewardedInterstitialIsLoaded());
  EXPECT_TRUE(world.calls().empty()) << "an empty field starts no load";

  ads.LoadVideoAD();
  world.runSeconds(0.2);
  EXPECT_TRUE(ads.CheckIfAdmobRewardedVideoIsReady());
  ads.ShowAdmobRewardedVideoAd();
  world.runFrames(2);
  const double spent = world.now();
  EXPECT_FALSE(ads.CheckIfAdmobRewardedVideoIsReady());
  EXPECT_EQ(world.calls(AdCall::load, Format::rewarded, spent).size(), 1u);
}

// --- callbacks outliving the manager ------------------------------------------------------------

TEST_F(FullScreen, NothingThatArrivesAfterTheManagerHasGoneReachesIt) {
  ads.ShowTestAds = true;
  ads.InitializeAdmob();
  world.runSeconds(7);
  ads.showAdMobBannerTop();
  ads.LoadAppOpenAd();
  ads.showAdmobInterstitial();  // on screen, with five reloads pending
  world.runFrames(1);
  GameObject::destroy(ads.gameObject());
  world.runFrames(1);
  ASSERT_FALSE(AdsManager::instance);

  world.network().closeFullScreen();
  world.runSeconds(3);
  EXPECT_TRUE(world.calls(AdCall::load, Format::interstitial, world.now() - 2.9).empty())
      << "the manager's scheduled reloads went with it";
  EXPECT_TRUE(world.errors().empty()) << world.errors().front();
}

}  // namespace
}  // namespace mh
