#pragma once
// Runs the game without a window, printing what happens.

#include "app/options.h"

namespace mh::app {

/// Without `options.scene`: the built-in demo, from the splash through the menus into the
/// first level, which the autopilot drives to completion (stopping early after
/// `options.seconds` of game time, when given); answers 0 when the level was completed.
/// With it: that scene's frames for `options.seconds` of game time (60 s when 0); answers 0.
int runHeadless(const Options& options);

}  // namespace mh::app
