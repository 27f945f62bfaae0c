#pragma once
// What the process sets up before the engine and the first scene exist, whichever way the
// game then runs: crash reports into the data folder's crashes/, so that a crash at any moment
// (the first frame included) leaves one; and file-size limits (RLIMIT_FSIZE) that fail a write
// rather than kill the game, so that the failure is reported like any other.

#include "app/options.h"

namespace mh::app {

/// Starts the crash reporter and ignores SIGXFSZ. Call once, right after reading the options.
void prepareProcess(const Options& options);

}  // namespace mh::app
