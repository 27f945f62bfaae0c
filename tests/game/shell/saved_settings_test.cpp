// First-run set-up, purchases against the balance, ownership and level progress keys.
#include "game/shell/saved_settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/services/prefs.h"
#include "support/test_engine.h"

namespace mh {
namespace {

TEST(FirstRunSetup, RunsUnlessOnce1ReadsExactlyOne) {
  struct Case {
    std::optional<int> once1;  // nothing: never written
    bool runs;
  };
  for (const Case& c :
       {Case{std::nullopt, true}, Case{0, true}, Case{2, true}, Case{-1, true}, Case{1, false}}) {
    test::TestEngine engine;
    if (c.once1) {
      prefs::setInt("Once1", *c.once1);
    }
    prefs::setFloat("Volume", 0.25f);
    prefs::setFloat("musicVolume", 0.5f);
    saved::runFirstRunSetup();
    const std::string what = c.once1 ? std::to_string(*c.once1) : "missing";
    EXPECT_EQ(prefs::getFloat("Volume"), c.runs ? 1.0f : 0.25f) << "Once1 " << what;
    EXPECT_EQ(prefs::getFloat("musicVolume"), c.runs ? 1.0f : 0.5f) << "Once1 " << what;
    EXPECT_EQ(prefs::getInt("Once1"), 1) << "Once1 " << what;
  }
}

TEST(CoinBalance, APurchaseAtExactlyThePriceLeavesZeroAndOneCoinShortIsRefused) {
  test::TestEngine engine;
  prefs::setInt("TotalCash", 2999);
  EXPECT_FALSE(saved::spendCoins(3000));
  EXPECT_EQ(prefs::getInt("TotalCash"), 2999) << "a refused purchase writes nothing";
  saved::grantCoins(1);
  EXPECT_TRUE(saved::spendCoins(3000));
  EXPECT_EQ(prefs::getInt("TotalCash"), 0);
  EXPECT_TRUE(saved::spendCoins(0)) << "a free vehicle is affordable with nothing";
}

TEST(SavedProgress, IndexedKeysCountOnlyWhenTheyReadOne) {
  test::TestEngine engine;
  saved::markLevelCompleted(2);
  saved::markLevelCompleted(2);
  saved::markVehicleOwned(12);
  prefs::setInt("Vehicle3", 2);
  EXPECT_EQ(prefs::getInt("level2"), 1);
  EXPECT_TRUE(saved::levelCompleted(2));
  for (int other : {0, 1, 3, 20}) {
    EXPECT_FALSE(saved::levelCompleted(other)) << other;
  }
  EXPECT_EQ(prefs::getInt("Vehicle12"), 1);
  EXPECT_TRUE(saved::vehicleOwned(12));
  EXPECT_FALSE(saved::vehicleOwned(1));
  EXPECT_FALSE(saved::vehicleOwned(3)) << "any value other than 1 is locked";
}

}  // namespace
}  // namespace mh
