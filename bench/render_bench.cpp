// Drawing one frame of the first level from the chase camera behind the vehicle, at
// 1280x720 in a hidden window, GL finished each time: the frame time a player waits for
// ("median_ms", "p95_ms") and what it draws ("triangles", "draw_calls"). The baseline draws
// the same view with culling and detail levels off (every mesh and terrain chunk at full
// detail), so "x_baseline" shows what they save. Needs a display (tools/with-display gives
// a virtual one); without one both are skipped with a message.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/driver/automation_driver.h"
#include "app/game_start.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "frontend/desktop.h"
#include "game/shell/level_selection.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

using nlohmann::json;

constexpr int kFrames = 120;  // frames timed per run
double gBaselineMedian = 0;   // ms, from the baseline's run

struct View {
  std::filesystem::path dir;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<frontend::Desktop> desktop;
  std::string error;

  View() {
    dir = std::filesystem::temp_directory_path() /
          ("mudhaul-render-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    log::setEcho(false);
    LevelSelection::LevelNo = 0;
    VehicleSelectionN::_index = 1;
    app::Options options;
    options.automate = true;
    options.scene = "SampleScene 3";
    options.dataDir = dir;
    options.assetsDir = engine::defaultAssetsDir();
    game = app::startGame(options);
    if (!game) throw std::runtime_error("the game did not start");
    frontend::WindowOptions w;
    w.hidden = true;
    w.vsync = false;
    desktop = frontend::Desktop::open(*game->engine, w, error);
    if (!desktop) return;
    desktop->setDrawEachFrame(false);
    game->engine->runFrame();
    // Past the intro, the engine running, the chase camera settled behind the vehicle.
    app::AutomationDriver driver(*game->engine, game->ads.get());
    auto send = [&](const json& c) {
      const json reply = json::parse(driver.handle(c.dump()));
      if (!reply.value("ok", false)) throw std::runtime_error(c.dump() + ": " + reply.dump());
    };
    send({{"op", "wait"},
          {"seconds", 10},
          {"until", {{"ref", "Gameplay.Skip"}, {"key", "activeSelf"}, {"value", true}}}});
    send({{"op", "click"}, {"ref", "Gameplay.Skip"}});
    send({{"op", "click"}, {"ref", "Gameplay.enginbutton"}});
    send({{"op", "step"}, {"frames", 120}});
  }
  ~View() {
    desktop.reset();
    game.reset();
    std::filesystem::remove_all(dir);
  }
  View(const View&) = delete;
  View& operator=(const View&) = delete;
};

void timeFrames(benchmark::State& state, bool economy) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under tools/with-display (or set DISPLAY)");
    return;
  }
  View v;
  if (!v.desktop) {
    state.SkipWithError(("no window: " + v.error).c_str());
    return;
  }
  v.desktop->renderer().setEconomy(economy);
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (int k = 0; k < kFrames; ++k) {
      const auto start = std::chrono::steady_clock::now();
      v.desktop->renderer().draw();
      v.desktop->ui().draw();
      v.desktop->window().waitForGpu();
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["triangles"] = v.desktop->renderer().stats().triangles;
  state.counters["draw_calls"] = v.desktop->renderer().stats().drawCalls;
  if (!economy)
    gBaselineMedian = median;
  else if (gBaselineMedian > 0)
    state.counters["x_baseline"] = gBaselineMedian / median;
}

void BM_RenderFrame_baseline(benchmark::State& state) { timeFrames(state, false); }
void BM_RenderFrame(benchmark::State& state) { timeFrames(state, true); }

// The baseline first: the frame's ratio is against it.
BENCHMARK(BM_RenderFrame_baseline)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
