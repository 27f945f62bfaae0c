#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/game_start.h"
#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "frontend/desktop.h"

namespace mh::app {
namespace {
constexpr double kLongestFrame = 0.1;  // s of game time a frame may take at most
}  // namespace

frontend::WindowOptions windowOptions(const Options& options) {
  frontend::WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.fullscreen = options.fullscreen;
  w.vsync = options.vsync;
  return w;
}

int runWindow(const Options& options) {
  auto game = startGame(options);
  if (!game) return 1;
  engine::Engine& engine = *game->engine;
  std::string error;
  auto desktop = frontend::Desktop::open(engine, windowOptions(options), error);
  if (!desktop) {
    std::fprintf(stderr, "mudhaul: %s; playing the demo headless\n", error.c_str());
    game.reset();
    Options headless = options;
    headless.headless = true;
    return runHeadless(headless);
  }
  desktop->showSdks(*game->ads, *game->consent);
  if (options.sound) desktop->startSound();
  bool screenshotDue = !options.screenshot.empty();
  auto last = std::chrono::steady_clock::now();
  engine.runFrame(0);
  while (!desktop->window().closed() && !engine.app().quitRequested) {
    const auto now = std::chrono::steady_clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.runFrame(std::min(real, kLongestFrame));
    if (screenshotDue && engine.time() + 1e-9 >= options.after) {
      screenshotDue = false;
      if (desktop->screenshot(options.screenshot, error))
        log::info("screenshot: " + options.screenshot.string());
      else
        log::error("screenshot: " + error);
    }
    if (options.seconds > 0 && engine.time() + 1e-9 >= options.seconds) break;
  }
  return 0;
}

}  // namespace mh::app
