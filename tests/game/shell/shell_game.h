#pragma once
// The game's real build list and scenes in a test engine with the simulated ad network,
// consent service and app services installed, a stand-in for the gameplay scene (whose
// content belongs to the gameplay code), and helpers that reach objects by path and tap
// buttons as a player would. The game starts at the splash, as it does for a player, so
// the long-lived ad manager is there when a test opens another scene.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/sdk/internal/simulated_ad_network.h"
#include "engine/sdk/internal/simulated_app_services.h"
#include "engine/sdk/internal/simulated_consent.h"
#include "engine/ui/button.h"
#include "support/test_engine.h"

namespace mh::test {

class ShellGame {
 public:
  static constexpr const char* kGameplayStandIn = "GameplayStandIn";

  /// Starts at the splash and runs it for `splashSeconds` (it leaves by itself at 4 s).
  explicit ShellGame(double splashSeconds = 0.5)
      : ads_(std::make_unique<engine::SimulatedAdNetwork>(*engine_)),
        consent_(std::make_unique<engine::SimulatedConsent>(engine_.dir() / "data")),
        appServices_(std::make_unique<engine::SimulatedAppServices>()) {
    ads_->makeCurrent();
    consent_->makeCurrent();
    appServices_->makeCurrent();
    auto& scenes = engine_->scenes();
    if (!scenes.readBuildList(engine::defaultAssetsDir())) {
      throw std::runtime_error("the game's build list cannot be read");
    }
    const auto standIn = engine_.dir() / "gameplay_stand_in.json";
    std::ofstream(standIn) << R"({"objects": [{"name": ")" << kGameplayStandIn << R"("}]})";
    auto entries = scenes.buildList();
    for (auto& e : entries) {
      if (e.name == "SampleScene 3") {
        e.file = standIn;
      }
    }
    scenes.setBuildList(entries);
    open("Splash");
    engine_.runSeconds(splashSeconds);
  }

  engine::Engine* operator->() noexcept { return engine_.operator->(); }
  TestEngine& engine() noexcept { return engine_; }
  engine::SimulatedAdNetwork& ads() noexcept { return *ads_; }

  /// Loads the scene at once and runs its first frame (its components have started).
  void open(const std::string& scene) {
    engine_.loadNow(scene);
    engine_->runFrame();
  }

  /// The object at this path of names from a scene root ("Canvas/MainPanel/Play").
  [[nodiscard]] GameObject& object(const std::string& path) {
    return test::objectAt(*engine_, path);
  }

  /// Taps the button at this path; false when it ignored the tap.
  bool tap(const std::string& path) { return object(path).requireComponent<Button>().click(); }

  [[nodiscard]] bool active(const std::string& path) { return object(path).activeInHierarchy(); }

 private:
  TestEngine engine_;
  // The SDKs go before the engine they register with.
  std::unique_ptr<engine::SimulatedAdNetwork> ads_;
  std::unique_ptr<engine::SimulatedConsent> consent_;
  std::unique_ptr<engine::SimulatedAppServices> appServices_;
};

}  // namespace mh::test
