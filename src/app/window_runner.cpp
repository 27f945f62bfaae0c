#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/game_start.h"
#include "app/headless_runner.h"
#include "app/replay_deck.h"
#include "app/window_settings.h"
#include "engine/core/log.h"
#include "frontend/desktop.h"
#include "game/shell/saved_settings.h"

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
  w.followFocus = !options.automate;
  return w;
}

int runWindow(const Options& options) {
  std::string error;
  auto replay = ReplayDeck::readReplay(options, error);
  if (!options.replay.empty() && !replay) {
    std::fprintf(stderr, "mudhaul: --replay %s\n", error.c_str());
    return 1;
  }
  Options start = options;
  if (replay) start.scene = std::string(saved::kGameplay);
  auto game = startGame(start);
  if (!game) return 1;
  engine::Engine& engine = *game->engine;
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
  const WindowSettings settings(engine, desktop->window(), options);
  ReplayDeck replays(engine, options.record, std::move(replay));
  bool screenshotDue = !options.screenshot.empty();
  auto last = std::chrono::steady_clock::now();
  if (!replays.player().playing()) engine.runFrame(0);
  while (!desktop->window().closed() && !engine.app().quitRequested) {
    auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    // A replay's frame lasts as recorded; so does a capped one, at least.
    const double wanted = replays.player().playing() ? replays.nextDelta(real)
                          : settings.frameCap() > 0  ? 1.0 / settings.frameCap()
                                                     : 0.0;
    if (real < wanted) {
      std::this_thread::sleep_for(std::chrono::duration<double>(wanted - real));
      now = std::chrono::steady_clock::now();
      real = std::chrono::duration<double>(now - last).count();
    }
    last = now;
    engine.runFrame(replays.nextDelta(std::min(real, kLongestFrame)));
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
