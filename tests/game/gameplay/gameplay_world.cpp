#include "game/gameplay/gameplay_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/sdk/ad_types.h"
#include "engine/ui/button.h"
#include "game/shell/level_selection.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh::test {

namespace {
constexpr int kInterstitialSlots = 5;
constexpr double kInterstitialReloadSpan = 3;  // s; the slots reload within 2.5 s
}  // namespace

GameplayWorld::GameplayWorld(const nlohmann::json& gameplayScene) {
  ads_.makeManager([](AdsManager& m) { m.ShowTestAds = true; });
  ads_.setBuild({{"MainMenu", nlohmann::json::parse(R"({"objects": [{"name": "Menu"}]})")},
                 {"SampleScene 3", gameplayScene}});
}

GameplayWorld::~GameplayWorld() {
  LevelSelection::LevelNo = 0;
  VehicleSelectionN::_index = 0;
}

nlohmann::json GameplayWorld::levelFixture() {
  std::ifstream in(std::string(MUDHAUL_TEST_ASSETS) + "/gameplay/level_fixture.json");
  if (!in) {
    throw std::runtime_error("the gameplay level fixture cannot be read");
  }
  return nlohmann::json::parse(in);
}

nlohmann::json GameplayWorld::realScene() {
  std::ifstream in(engine::defaultAssetsDir() / "scenes" / "samplescene3.json");
  if (!in) {
    throw std::runtime_error("the gameplay scene cannot be read");
  }
  return nlohmann::json::parse(in);
}

void GameplayWorld::load(int level, int vehicle) {
  LevelSelection::LevelNo = level;
  VehicleSelectionN::_index = vehicle;
  ads_.loadNow("SampleScene 3");
}

Gameplay& GameplayWorld::gameplay() {
  if (!Gameplay::instance) {
    throw std::runtime_error("no level controller is live");
  }
  return *Gameplay::instance;
}

GameObject& GameplayWorld::object(const std::string& path) {
  return test::objectAt(ads_.engine(), path);
}

bool GameplayWorld::tap(const std::string& path) {
  return object(path).requireComponent<Button>().click();
}

std::vector<std::string> GameplayWorld::bannerCalls(double since) const {
  std::vector<std::string> out;
  for (const auto& c : ads_.calls({}, ads::Format::banner, since)) {
    if (c.call != engine::AdCall::load && c.call != engine::AdCall::show &&
        c.call != engine::AdCall::hide) {
      continue;
    }
    std::string line(engine::callName(c.call));
    if (c.call == engine::AdCall::load && c.size) {
      line.append(" ").append(ads::sizeName(c.size->kind));
    }
    if (c.position) {
      line.append(" ").append(ads::positionName(*c.position));
    }
    out.push_back(line);
  }
  return out;
}

int GameplayWorld::interstitialRequestsSince(double since) {
  ads_.runSeconds(kInterstitialReloadSpan);
  const auto loads = ads_.calls(engine::AdCall::load, ads::Format::interstitial, since);
  return static_cast<int>(loads.size()) / kInterstitialSlots;
}

void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

void expectSameRotation(const Quat& actual, const Quat& expected, const char* what) {
  const float dot =
      actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
  EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4) << what;
}

}  // namespace mh::test
