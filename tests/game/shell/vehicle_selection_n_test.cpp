// The garage on the real garage scene, and on small fixtures where the list lengths matter.
#include "game/shell/vehicle_selection_n.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "engine/services/app.h"
#include "engine/services/prefs.h"
#include "shell_game.h"

namespace mh {
namespace {

using nlohmann::json;

VehicleSelectionN& garage() { return *VehicleSelectionN::instance; }

bool panelShown(int slot) { return garage().Panel[slot]->activeSelf(); }

int shownModel() {
  int shown = -1;
  for (int i = 0; i < static_cast<int>(garage().Vehicle.size()); ++i) {
    if (garage().Vehicle[i]->activeSelf()) {
      EXPECT_EQ(shown, -1) << "two models shown";
      shown = i;
    }
    EXPECT_EQ(garage().Vehicle[i]->activeSelf(), garage().Spec[i]->activeSelf()) << i;
  }
  return shown;
}

// What the garage offers for the vehicle on display.
void expectOffer(bool owned, const std::string& where) {
  EXPECT_EQ(garage().price->text,
            owned ? "0" : std::to_string(garage().VehiclePrice[VehicleSelectionN::_index]))
      << where;
  EXPECT_EQ(garage().selectButton->activeSelf(), owned) << where;
  EXPECT_EQ(garage().buyButton->activeSelf(), !owned) << where;
  EXPECT_EQ(garage().BUYAD->activeSelf(), !owned) << where;
  EXPECT_EQ(shownModel(), VehicleSelectionN::_index) << where;
}

class Garage : public ::testing::Test {
 protected:
  void enter() { game.open("Vehicalselection"); }
  test::ShellGame game;
};

TEST_F(Garage, EnteringAlwaysShowsTheFreeVehicleZeroOwned) {
  VehicleSelectionN::_index = 3;
  time::setTimeScale(0.25f);
  enter();
  EXPECT_EQ(VehicleSelectionN::_index, 0);
  EXPECT_EQ(prefs::getInt("Vehicle0"), 1);
  EXPECT_EQ(time::timeScale(), 1.0f);
  EXPECT_EQ(app::sleepTimeout(), app::kNeverSleep);
  EXPECT_EQ(garage().totalCoins->text, "0");
  expectOffer(true, "vehicle 0");
  EXPECT_FALSE(panelShown(0));
  EXPECT_FALSE(panelShown(1));
}

TEST_F(Garage, BrowsingWrapsAroundBothEnds) {
  enter();
  const int last = static_cast<int>(garage().Vehicle.size()) - 1;
  game.tap("Canvas/Left");
  EXPECT_EQ(VehicleSelectionN::_index, last);
  expectOffer(false, "left from the first");
  game.tap("Canvas/Right");
  EXPECT_EQ(VehicleSelectionN::_index, 0);
  for (int i = 1; i <= last; ++i) {
    game.tap("Canvas/Right");
    EXPECT_EQ(VehicleSelectionN::_index, i);
    expectOffer(false, "locked vehicle " + std::to_string(i));
  }
  game.tap("Canvas/Right");
  EXPECT_EQ(VehicleSelectionN::_index, 0) << "right from the last";
}

TEST(GarageBuying, NeedsTheFullPriceAndLeavesTheRest) {
  struct Case {
    int balance;
    bool buys;
  };
  for (const Case c : {Case{2999, false}, Case{3000, true}, Case{3001, true}}) {
    test::ShellGame game;
    game.open("Vehicalselection");
    prefs::setInt("TotalCash", c.balance);
    game.tap("Canvas/Right");
    const int price = garage().VehiclePrice[1];
    ASSERT_EQ(price, 3000);
    game.tap("Canvas/Buy");
    const std::string what = "balance " + std::to_string(c.balance);
    EXPECT_EQ(prefs::getInt("TotalCash"), c.buys ? c.balance - price : c.balance) << what;
    EXPECT_EQ(prefs::getInt("Vehicle1"), c.buys ? 1 : 0) << what;
    EXPECT_EQ(panelShown(0), !c.buys) << what << ": not enough coins";
    EXPECT_EQ(panelShown(1), c.buys) << what << ": congratulations";
    EXPECT_EQ(garage().totalCoins->text, std::to_string(prefs::getInt("TotalCash"))) << what;
    expectOffer(c.buys, what);
    game.engine().runSeconds(0.5);
    EXPECT_FALSE(panelShown(0)) << what << ": hidden after 0.5 s";
    EXPECT_FALSE(panelShown(1)) << what << ": hidden after 0.5 s";
  }
}

TEST_F(Garage, BuyingAnOwnedVehicleChangesNothingButStillHidesThePanels) {
  enter();
  prefs::setInt("TotalCash", 50000);
  garage().Panel[1]->setActive(true);
  ASSERT_FALSE(game.tap("Canvas/Buy")) << "an owned vehicle offers no buy button";
  garage().Buy();
  EXPECT_EQ(prefs::getInt("TotalCash"), 50000);
  game.engine().runSeconds(0.45);
  EXPECT_TRUE(panelShown(1));
  game.engine().runSeconds(0.1);
  EXPECT_FALSE(panelShown(1));
}

TEST_F(Garage, RepeatedTapsEachHideThePanelsWhenTheirOwnWaitEnds) {
  enter();
  game.tap("Canvas/Right");
  game.tap("Canvas/Buy");
  game.engine().runSeconds(0.3);
  game.tap("Canvas/Buy");
  game.engine().runSeconds(0.25);
  EXPECT_FALSE(panelShown(0)) << "the first tap's wait is over";
  game.tap("Canvas/Buy");
  EXPECT_TRUE(panelShown(0));
  game.engine().runSeconds(0.3);
  EXPECT_FALSE(panelShown(0)) << "the second tap's wait is over";
}

TEST_F(Garage, OkHidesBothPanels) {
  enter();
  game.tap("Canvas/Right");
  prefs::setInt("TotalCash", 3000);
  game.tap("Canvas/Buy");
  ASSERT_TRUE(panelShown(1));
  game.tap("Canvas/Congratulations/Box/Ok");
  EXPECT_FALSE(panelShown(0));
  EXPECT_FALSE(panelShown(1));
}

TEST_F(Garage, UnlockAllCarsOwnsEveryVehicleAtStart) {
  prefs::setInt("UnlockAllCars", 1);
  enter();
  for (int i = 0; i < static_cast<int>(garage().Vehicle.size()); ++i) {
    EXPECT_EQ(prefs::getInt(prefs::indexed("Vehicle", i)), 1) << i;
    expectOffer(true, "vehicle " + std::to_string(i));
    game.tap("Canvas/Right");
  }
}

TEST_F(Garage, TheBalanceLabelFollowsAGrantWithinAFrame) {
  enter();
  prefs::setInt("TotalCash", 1500);
  game->runFrame();
  EXPECT_EQ(garage().totalCoins->text, "1500");
}

TEST_F(Garage, ARewardedVideoUnlocksTheShownVehicleWithoutTheCongratulations) {
  enter();
  for (int i = 0; i < 4; ++i) {
    game.tap("Canvas/Right");
  }
  VehicleSelectionN::grantRewardedVehicle();
  EXPECT_EQ(prefs::getInt("Vehicle4"), 1);
  expectOffer(true, "rewarded vehicle 4");
  EXPECT_FALSE(panelShown(1));
}

TEST_F(Garage, ARewardArrivingAfterTheGarageHasGoneStillOwnsTheVehicle) {
  enter();
  game.tap("Canvas/Right");
  game.tap("Canvas/Right");
  game.tap("Canvas/Back");
  game->runFrame();
  ASSERT_EQ(scenes::activeName(), "MAINMENU") << "its garage has not started";
  ASSERT_FALSE(VehicleSelectionN::instance);
  prefs::setInt("VehicleNo", 3);
  VehicleSelectionN::grantRewardedVehicle();
  VehicleSelectionN::grantRewardedInterstitialVehicle();
  EXPECT_EQ(prefs::getInt("Vehicle2"), 1) << "the vehicle last shown";
  EXPECT_EQ(prefs::getInt("Vehicle3"), 1) << "the vehicle of \"VehicleNo\"";
  EXPECT_EQ(game.engine().errors(), std::vector<std::string>{});
}

TEST_F(Garage, ARewardedInterstitialUnlocksVehicleNoAndRefreshes) {
  enter();
  prefs::setInt("VehicleNo", 2);
  VehicleSelectionN::grantRewardedInterstitialVehicle();
  EXPECT_EQ(prefs::getInt("Vehicle2"), 1);
  EXPECT_TRUE(panelShown(1));
  expectOffer(true, "the refresh shows vehicle 0 again");
  garage().Ok();
  VehicleSelectionN::grantRewardedInterstitialVehicle();
  EXPECT_FALSE(panelShown(1)) << "already owned: only the refresh";
  prefs::setInt("VehicleNo", 9);
  VehicleSelectionN::grantRewardedInterstitialVehicle();
  EXPECT_EQ(prefs::getInt("Vehicle9"), 1) << "earned, though this garage has no such model";
  EXPECT_TRUE(game.engine().loggedError("no model for rewarded vehicle 9"));
  expectOffer(true, "still a sound view");
  prefs::setInt("VehicleNo", -4);
  VehicleSelectionN::grantRewardedInterstitialVehicle();
  EXPECT_TRUE(game.engine().loggedError("reward for vehicle -4"));
  EXPECT_EQ(prefs::getInt("Vehicle-4"), 0);
}

// Through the real ad manager and the simulated ad network.
TEST(GarageVideo, AnEarnedRewardUnlocksTheShownVehicle) {
  test::ShellGame game(6.5);  // the start-up chain loads the rewarded ad 5 s after it starts
  game.open("Vehicalselection");
  const auto entryAd = game.ads().onScreen().fullScreen;
  ASSERT_TRUE(entryAd) << "the garage scene greets with an interstitial";
  EXPECT_EQ(entryAd->format, ads::Format::interstitial);
  ASSERT_TRUE(game.ads().closeFullScreen());
  for (int i = 0; i < 4; ++i) {
    game.tap("Canvas/Right");
  }
  ASSERT_TRUE(game.tap("Canvas/WatchVideo"));
  game->runFrame();
  const auto shown = game.ads().onScreen().fullScreen;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->format, ads::Format::rewarded);
  EXPECT_EQ(prefs::getInt("Vehicle4"), 0) << "nothing before the reward";
  ASSERT_TRUE(game.ads().earnReward());
  game->runFrame();
  EXPECT_EQ(prefs::getInt("Vehicle4"), 1);
  expectOffer(true, "after the reward");
  EXPECT_FALSE(panelShown(1));
  EXPECT_EQ(game.engine().errors(), std::vector<std::string>{});
}

TEST(GarageVideo, WithNoVideoReadyNothingIsUnlockedAndALoadStarts) {
  test::ShellGame game;
  game.ads().setFill(engine::AdsFill::none());
  game.open("Vehicalselection");
  game.tap("Canvas/Right");
  const double tapped = game->time();
  ASSERT_TRUE(game.tap("Canvas/WatchVideo"));
  game.engine().runSeconds(1);
  EXPECT_FALSE(game.ads().onScreen().fullScreen);
  EXPECT_EQ(prefs::getInt("Vehicle1"), 0);
  expectOffer(false, "no video");
  EXPECT_FALSE(game.ads().calls({tapped, engine::AdCall::load, ads::Format::rewarded}).empty());
}

TEST_F(Garage, SelectLoadsTheLevelSelectionAndBackTheMainMenu) {
  enter();
  game.tap("Canvas/Select");
  game->runFrame();
  EXPECT_EQ(scenes::activeName(), "LevelSelection111");
  enter();
  game.tap("Canvas/Back");
  game->runFrame();
  EXPECT_EQ(scenes::activeName(), "MAINMENU");
}

// A garage of `count` vehicles with the given lists, on bare objects.
json fixtureGarage(int vehicles, int details, json prices) {
  json objects = json::array();
  json vehicleRefs = json::array(), specRefs = json::array();
  for (int i = 0; i < vehicles; ++i) {
    objects.push_back({{"name", "V" + std::to_string(i)}});
    vehicleRefs.push_back("V" + std::to_string(i));
  }
  for (int i = 0; i < details; ++i) {
    objects.push_back({{"name", "S" + std::to_string(i)}});
    specRefs.push_back("S" + std::to_string(i));
  }
  for (const char* name : {"P0", "P1", "Buy", "Select", "Ad"}) {
    objects.push_back({{"name", name}});
  }
  objects.push_back({{"name", "Coins"}, {"components", {{{"type", "Text"}}}}});
  objects.push_back({{"name", "Price"}, {"components", {{{"type", "Text"}}}}});
  objects.push_back({{"name", "Garage"},
                     {"components",
                      {{{"type", "VehicleSelectionN"},
                        {"Panel", {"P0", "P1"}},
                        {"Vehicle", vehicleRefs},
                        {"Spec", specRefs},
                        {"VehiclePrice", prices},
                        {"buyButton", "Buy"},
                        {"selectButton", "Select"},
                        {"BUYAD", "Ad"},
                        {"totalCoins", "Coins"},
                        {"price", "Price"}}}}});
  return {{"objects", objects}};
}

TEST(GarageFixture, WithASingleVehicleBrowsingStaysOnIt) {
  test::TestEngine engine;
  engine.setBuild({{"One", fixtureGarage(1, 1, {0})}});
  engine.loadNow("One");
  engine->runFrame();
  VehicleSelectionN::instance->Left();
  EXPECT_EQ(VehicleSelectionN::_index, 0);
  VehicleSelectionN::instance->Right();
  EXPECT_EQ(VehicleSelectionN::_index, 0);
  EXPECT_EQ(engine.errors(), std::vector<std::string>{});
}

TEST(GarageFixture, ListsThatDoNotMatchTheVehiclesAreRefusedAtLoad) {
  struct Case {
    const char* what;
    json scene;
    const char* message;
  };
  const Case cases[] = {
      {"short Spec", fixtureGarage(3, 2, {0, 10, 20}), "Spec: expected one details display"},
      {"short prices", fixtureGarage(3, 3, {0, 10}),
       "VehiclePrice: expected one price per vehicle"},
      {"negative price", fixtureGarage(2, 2, {0, -5}),
       "VehiclePrice: entry 1: expected a price of 0"},
      {"no vehicles", fixtureGarage(0, 0, json::array()), "Vehicle: expected at least 1 entries"},
  };
  for (const Case& c : cases) {
    test::TestEngine engine;
    engine.setBuild({{"Bad", c.scene}});
    engine.loadNow("Bad");
    EXPECT_TRUE(engine.loggedError(c.message)) << c.what;
    EXPECT_FALSE(VehicleSelectionN::instance) << c.what;
  }
}

}  // namespace
}  // namespace mh
