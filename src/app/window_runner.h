#pragma once
// Plays the game in the desktop window, as players meet it.

#include "app/options.h"
#include "frontend/window.h"

namespace mh::app {

/// The window the command line asks for.
[[nodiscard]] frontend::WindowOptions windowOptions(const Options& options);

/// Opens the window at the first scene (or `options.scene`) and runs frames in real time
/// (each frame's game time is the real time since the last, at most 0.1 s) until the window
/// is closed, the game quits, or `options.seconds` of game time have passed. Writes
/// `options.screenshot`, when given, once `options.after` s of game time have passed.
/// Without a display it says so in one line and plays the headless demo instead. Answers
/// the exit status.
int runWindow(const Options& options);

}  // namespace mh::app
