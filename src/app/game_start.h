#pragma once
// Starting the game: the engine with the command line's settings, the simulated SDKs the
// game talks to, the build list, and the first scene (build index 0, or the one named) with
// its first frame not yet run.

#include <memory>

#include "app/options.h"
#include "engine/core/internal/engine.h"
#include "engine/sdk/internal/simulated_ad_network.h"
#include "engine/sdk/internal/simulated_app_services.h"
#include "engine/sdk/internal/simulated_consent.h"

namespace mh::app {

/// The running game. Members go in reverse order, so the SDKs, which must not outlive the
/// engine, go first.
struct Game {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::SimulatedAdNetwork> ads;            ///< behind ads::service()
  std::unique_ptr<engine::SimulatedConsent> consent;          ///< behind consent::service()
  std::unique_ptr<engine::SimulatedAppServices> appServices;  ///< behind appservices::service()
};

/// Answers nullptr, with the reason on standard error, when the game cannot start.
[[nodiscard]] std::unique_ptr<Game> startGame(const Options& options);

}  // namespace mh::app
