#pragma once
// Starting the game: the engine with the command line's settings, the build list, and the
// first scene (build index 0, or the one named) with its first frame not yet run.

#include <memory>

#include "app/options.h"
#include "engine/engine.h"

namespace mh::app {

/// Answers nullptr, with the reason on standard error, when the game cannot start.
[[nodiscard]] std::unique_ptr<engine::Engine> startGame(const Options& options);

}  // namespace mh::app
