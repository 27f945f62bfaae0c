#pragma once
// Runs the game without a window for a stretch of game time, printing what happens.

#include "app/options.h"

namespace mh::app {

/// Starts the engine at the named scene (or build index 0) and runs headless frames for
/// `options.seconds` of game time (60 s when 0). Answers the process's exit status.
int runHeadless(const Options& options);

}  // namespace mh::app
