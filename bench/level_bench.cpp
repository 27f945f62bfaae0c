// Each level played headless from the engine button to the completion panel with the
// autopilot at the wheel, as the end-to-end tests play it: how many game seconds pass per
// wall-clock second ("x_real_time"). The baseline is the same level standing idle for the same
// number of frames (the vehicle parked, nothing driving), so "vs_idle" shows what the drive
// itself costs on top of the level's fixed load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/driver/automation_driver.h"
#include "app/game_start.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "game/shell/level_selection.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

using nlohmann::json;

constexpr int kLevels = 5;
constexpr double kLevelWithin = 400;  // s of game time; every level takes under two minutes
std::array<long long, kLevels> gFramesPlayed{};  // by the played run, for the idle baseline
std::array<double, kLevels> gPlayedWallSeconds{};

struct Session {
  std::filesystem::path dir;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<app::AutomationDriver> driver;

  Session(int level, int vehicle) {
    dir = std::filesystem::temp_directory_path() /
          ("mudhaul-level-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    log::setEcho(false);
    LevelSelection::LevelNo = level;
    VehicleSelectionN::_index = vehicle;
    app::Options options;
    options.headless = true;
    options.scene = "SampleScene 3";
    options.dataDir = dir;
    options.assetsDir = engine::defaultAssetsDir();
    game = app::startGame(options);
    if (!game) throw std::runtime_error("the game did not start");
    game->engine->runFrame();
    driver = std::make_unique<app::AutomationDriver>(*game->engine, game->ads.get());
  }
  ~Session() {
    driver.reset();
    game.reset();
    std::filesystem::remove_all(dir);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  json send(const json& command) {
    const json reply = json::parse(driver->handle(command.dump()));
    if (!reply.value("ok", false)) throw std::runtime_error(command.dump() + ": " + reply.dump());
    return reply.value("value", json());
  }
  bool waitUntil(const std::string& ref, double seconds) {
    return send({{"op", "wait"},
                 {"seconds", seconds},
                 {"until", {{"ref", ref}, {"key", "activeSelf"}, {"value", true}}}}) == true;
  }
};

void BM_LevelIdle_baseline(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Session s(level, level);
    state.ResumeTiming();
    const long long frames = gFramesPlayed[static_cast<std::size_t>(level)];
    if (frames == 0) {
      state.SkipWithError("the played run goes first");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    s.game->engine->runFrames(static_cast<int>(frames));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_real_time"] = (static_cast<double>(frames) / 60.0) / wall;
    state.counters["vs_idle"] = gPlayedWallSeconds[static_cast<std::size_t>(level)] / wall;
  }
}

void BM_LevelPlayed(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Session s(level, level);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double t0 = s.game->engine->time();
    const long long f0 = s.game->engine->frameCount();
    if (level == 0) {
      if (!s.waitUntil("Gameplay.Skip", 10)) {
        state.SkipWithError("no skip button");
        break;
      }
      s.send({{"op", "click"}, {"ref", "Gameplay.Skip"}});
    }
    s.send({{"op", "click"}, {"ref", "Gameplay.enginbutton"}});
    s.send({{"op", "autopilot"}, {"value", true}});
    if (!s.waitUntil("Gameplay.panels[1]", kLevelWithin)) {
      state.SkipWithError("the level was not completed");
      break;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double game = s.game->engine->time() - t0;
    gFramesPlayed[static_cast<std::size_t>(level)] = s.game->engine->frameCount() - f0;
    gPlayedWallSeconds[static_cast<std::size_t>(level)] = wall;
    state.counters["game_s"] = game;
    state.counters["x_real_time"] = game / wall;
  }
}

// Each level with its own vehicle of the garage (level L, vehicle L); the played run first,
// as it fixes the idle baseline's length.
BENCHMARK(BM_LevelPlayed)->DenseRange(0, kLevels - 1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LevelIdle_baseline)
    ->DenseRange(0, kLevels - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace mh
