// Coin grants on enabling and the coin label.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/services/prefs.h"
#include "engine/ui/text.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;

// A completion panel with the level grant, a bonus object with the small grant (both
// hidden), and a coin label.
json grantsScene(bool grantsShown) {
  json doc = json::parse(R"({"objects": [
    {"name": "Completion", "active": false, "components": [{"type": "coinspass"}]},
    {"name": "Bonus", "active": false, "components": [{"type": "coinspass1"}]},
    {"name": "Coins", "id": "coins", "components": [
      {"type": "Text", "text": "?"}, {"type": "COINSUPDATE", "TOTALCOINS": "#coins"}]}
  ]})");
  doc["objects"][0]["active"] = grantsShown;
  doc["objects"][1]["active"] = grantsShown;
  return doc;
}

GameObject& root(test::TestEngine& engine, const std::string& name) {
  for (const auto& r : engine->roots()) {
    if (r->name() == name) {
      return *r;
    }
  }
  throw std::runtime_error("no root " + name);
}

TEST(CoinGrants, EachEnablingGrantsAgain) {
  test::TestEngine engine;
  engine.setBuild({{"Level", grantsScene(false)}});
  engine.loadNow("Level");
  EXPECT_EQ(prefs::getInt("TotalCash"), 0) << "a hidden grant pays nothing";
  GameObject& completion = root(engine, "Completion");
  for (int i = 0; i < 3; ++i) {
    completion.setActive(true);
    completion.setActive(false);
  }
  EXPECT_EQ(prefs::getInt("TotalCash"), 3000);
  root(engine, "Bonus").setActive(true);
  EXPECT_EQ(prefs::getInt("TotalCash"), 3500);
  root(engine, "Bonus").setActive(true);
  EXPECT_EQ(prefs::getInt("TotalCash"), 3500) << "already active: no new enabling";
}

TEST(CoinGrants, ASceneLoadedWithTheObjectsActiveGrantsOnceEach) {
  test::TestEngine engine;
  engine.setBuild({{"Level", grantsScene(true)}});
  prefs::setInt("TotalCash", 250);
  engine.loadNow("Level");
  engine->runFrames(3);
  EXPECT_EQ(prefs::getInt("TotalCash"), 250 + 1000 + 500);
}

TEST(CoinGrants, TheBalanceSaturatesInsteadOfWrapping) {
  test::TestEngine engine;
  engine.setBuild({{"Level", grantsScene(false)}});
  engine.loadNow("Level");
  prefs::setInt("TotalCash", INT_MAX - 100);
  root(engine, "Completion").setActive(true);
  EXPECT_EQ(prefs::getInt("TotalCash"), INT_MAX);
}

TEST(CoinLabel, ShowsTheBalanceWithinOneFrameOfAnyChange) {
  test::TestEngine engine;
  engine.setBuild({{"Level", grantsScene(false)}});
  engine.loadNow("Level");
  Text& label = root(engine, "Coins").requireComponent<Text>();
  EXPECT_EQ(label.text, "?") << "nothing happens before the first frame";
  engine->runFrame();
  EXPECT_EQ(label.text, "0");
  prefs::setInt("TotalCash", 1500);
  engine->runFrame();
  EXPECT_EQ(label.text, "1500") << "decimal digits, no grouping";
  root(engine, "Completion").setActive(true);
  engine->runFrame();
  EXPECT_EQ(label.text, "2500");
}

TEST(CoinLabel, ALabelMissingFromTheSceneIsRefusedAtLoad) {
  test::TestEngine engine;
  engine.setBuild(
      {{"Level", grantsScene(false)}, {"Broken", json::parse(R"({"objects": [{"name": "Coins",
                      "components": [{"type": "COINSUPDATE"}]}]})")}});
  engine.loadNow("Level");
  engine.loadNow("Broken");
  EXPECT_TRUE(
      engine.loggedError("Coins: COINSUPDATE: TOTALCOINS: the reference is used and is empty"));
  EXPECT_EQ(root(engine, "Coins").getComponent<Text>()->text, "?") << "the old scene runs on";
}

}  // namespace
}  // namespace mh
