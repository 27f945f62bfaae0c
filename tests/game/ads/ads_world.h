#pragma once
// A world for the ad tests: an engine on a device of a chosen memory size, with the
// simulated ad network, consent service and app services installed, and helpers to build
// scenes, make an ad manager, step time and read what the game asked of the ad network.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/internal/engine.h"
#include "engine/sdk/internal/simulated_ad_network.h"
#include "engine/sdk/internal/simulated_app_services.h"
#include "engine/sdk/internal/simulated_consent.h"
#include "game/ads/ads_manager.h"
#include "support/test_engine.h"

namespace mh::test {

class AdsWorld {
 public:
  explicit AdsWorld(int deviceMemoryMB = 4096);
  ~AdsWorld();
  AdsWorld(const AdsWorld&) = delete;
  AdsWorld& operator=(const AdsWorld&) = delete;

  engine::Engine& engine() noexcept { return *engine_; }
  engine::SimulatedAdNetwork& network() noexcept { return *network_; }
  engine::SimulatedConsent& consent() noexcept { return *consent_; }
  engine::SimulatedAppServices& appServices() noexcept { return *appServices_; }
  [[nodiscard]] const std::filesystem::path& dir() const noexcept { return dir_.path(); }

  /// A root object carrying a new ad manager; `configure` sets its designer values before
  /// the first frame.
  AdsManager& makeManager(const std::function<void(AdsManager&)>& configure = {});

  // --- time -----------------------------------------------------------------------------
  [[nodiscard]] double now() const { return engine_->time(); }
  void runFrames(int count) { engine_->runFrames(count); }
  /// Runs frames until game time has advanced by `seconds`.
  void runSeconds(double seconds);
  /// Runs frames until `done` holds, at most `seconds`; answers whether it did.
  bool runUntil(const std::function<bool()>& done, double seconds = 10);
  /// The app leaves for the background (true) or returns (false).
  void appPause(bool paused) { engine_->appPause(paused); }

  // --- scenes -----------------------------------------------------------------------------
  /// Writes scenes as files and makes them the build list, in this order.
  void setBuild(const std::vector<std::pair<std::string, nlohmann::json>>& scenes);
  /// Loads the scene at once, as the start of the game does.
  void loadNow(const std::string& name);

  // --- what the game asked of the ad network ---------------------------------------------------
  [[nodiscard]] std::vector<engine::RecordedAdCall> calls(std::optional<engine::AdCall> call = {},
                                                          std::optional<ads::Format> format = {},
                                                          double since = 0) const;
  /// The ad units of those calls, in order.
  [[nodiscard]] std::vector<std::string> units(std::optional<engine::AdCall> call,
                                               std::optional<ads::Format> format,
                                               double since = 0) const;

  // --- the log ----------------------------------------------------------------------------
  [[nodiscard]] std::vector<std::string> errors() const;
  [[nodiscard]] bool loggedError(const std::string& fragment) const;

 private:
  TempDir dir_;
  unsigned long long logStart_ = 0;
  std::unique_ptr<engine::Engine> engine_;
  // The SDKs go before the engine they register with.
  std::unique_ptr<engine::SimulatedAdNetwork> network_;
  std::unique_ptr<engine::SimulatedConsent> consent_;
  std::unique_ptr<engine::SimulatedAppServices> appServices_;
};

}  // namespace mh::test
