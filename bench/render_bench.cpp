// Drawing one frame of the first level from the chase camera behind the vehicle, at
// 1280x720 in a hidden window, GL finished each time, with the whole interface over it (the
// level's HUD and cockpit, the on-screen pedals and steering, and the ads' banner): the frame
// time a player waits for ("median_ms", "p95_ms"), what it draws ("triangles", "draw_calls",
// "banners"), the interface drawn on its own ("ui_median_ms") and the time the view takes
// to hand its work to GL ("submit_median_ms"). The baseline is what the same frame's
// triangles cost at the least: the triangles the frame drew, merged in world space into one
// static buffer and drawn with one call and the objects' shader, with no sky and no
// interface. BM_RenderFrame_baseline times it on its own; BM_RenderFrame times a baseline
// frame before each of its frames ("baseline_median_ms") and reports its median over theirs
// ("x_baseline"). Needs a display (tools/with-display gives a virtual one); without one both
// are skipped with a message.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/driver/automation_driver.h"
#include "app/game_start.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/sdk/banner_view.h"
#include "frontend/desktop.h"
#include "frontend/merged_frame.h"
#include "game/shell/level_selection.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

using nlohmann::json;

constexpr int kUiFrames = 60;  // frames of the interface alone per run

// Frames timed per run: 300, or the count in MUDHAUL_BENCH_FRAMES (1 to 100000), which a
// profiler counting instructions sets to tell one frame's share from the set-up's.
int framesTimed() {
  constexpr int kDefault = 300;
  const char* given = std::getenv("MUDHAUL_BENCH_FRAMES");
  if (!given) return kDefault;
  const std::string_view text(given);
  int frames = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
  const bool whole = error == std::errc{} && end == text.data() + text.size();
  return whole && frames >= 1 && frames <= 100000 ? frames : kDefault;
}

struct View {
  std::filesystem::path dir;
  std::unique_ptr<app::Game> game;
  std::unique_ptr<frontend::Desktop> desktop;
  std::shared_ptr<ads::BannerView> banner;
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
    desktop->showSdks(*game->ads, *game->consent);
    // The level shows a banner at the top right; started here, the level has no ad manager
    // of the menus to ask for it.
    banner = game->ads->createBannerView("bench", ads::AdSize::standard(), ads::Position::topRight);
    banner->load({});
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
    banner.reset();
    desktop.reset();
    game.reset();
    std::filesystem::remove_all(dir);
  }
  View(const View&) = delete;
  View& operator=(const View&) = delete;
};

// Milliseconds since `start`.
double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

double p95(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() * 95 / 100];
}

// A frame as it is drawn before it is shown: `view`, then `ui`, finished by GL. Adds its
// time to `ms` and the time the view took to hand its work to GL (a software GL shades the
// vertices and sorts the triangles into tiles then, on this thread) to `submitMs`.
template <class DrawView, class DrawUi>
void timeFrame(View& v, DrawView&& view, DrawUi&& ui, std::vector<double>& ms,
               std::vector<double>& submitMs) {
  const auto start = std::chrono::steady_clock::now();
  view();
  submitMs.push_back(since(start));
  ui();
  v.desktop->window().waitForGpu();
  ms.push_back(since(start));
}

// Sets the counters of the frame times in `ms` and `submitMs`, and of `ui` drawn kUiFrames
// times on its own.
template <class DrawUi>
void report(benchmark::State& state, View& v, const std::vector<double>& ms,
            const std::vector<double>& submitMs, DrawUi&& ui) {
  std::vector<double> uiMs, unused;
  for (int k = 0; k < kUiFrames; ++k)
    timeFrame(
        v, [] {}, ui, uiMs, unused);
  state.counters["median_ms"] = median(ms);
  state.counters["p95_ms"] = p95(ms);
  state.counters["ui_median_ms"] = median(uiMs);
  state.counters["submit_median_ms"] = median(submitMs);
}

// The level's view, or nothing with the reason given to `state`.
std::unique_ptr<View> openView(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under tools/with-display (or set DISPLAY)");
    return nullptr;
  }
  auto v = std::make_unique<View>();
  if (!v->desktop) {
    state.SkipWithError(("no window: " + v->error).c_str());
    return nullptr;
  }
  return v;
}

// The baseline of the frame `renderer` draws now: its triangles, merged.
frontend::MergedFrame baselineOf(frontend::SceneRenderer& renderer) {
  renderer.draw();
  return frontend::MergedFrame(renderer.lastFrameTriangles());
}

void BM_RenderFrame_baseline(benchmark::State& state) {
  auto v = openView(state);
  if (!v) return;
  frontend::SceneRenderer& renderer = v->desktop->renderer();
  const frontend::MergedFrame merged = baselineOf(renderer);
  std::vector<double> ms, submitMs;
  for (auto _ : state)
    for (int k = 0, frames = framesTimed(); k < frames; ++k)
      timeFrame(
          *v, [&] { renderer.drawMerged(merged); }, [] {}, ms, submitMs);
  report(state, *v, ms, submitMs, [] {});
  state.counters["triangles"] = merged.triangles();
  state.counters["draw_calls"] = 1;
}

// Each frame follows a baseline frame, so that the two are timed under the same load on the
// machine: a shared machine's speed drifts over seconds.
void BM_RenderFrame(benchmark::State& state) {
  auto v = openView(state);
  if (!v) return;
  frontend::SceneRenderer& renderer = v->desktop->renderer();
  const frontend::MergedFrame merged = baselineOf(renderer);
  auto drawUi = [&] { v->desktop->ui().draw(); };
  std::vector<double> ms, submitMs, baselineMs, unused;
  for (auto _ : state) {
    for (int k = 0, frames = framesTimed(); k < frames; ++k) {
      timeFrame(
          *v, [&] { renderer.drawMerged(merged); }, [] {}, baselineMs, unused);
      timeFrame(
          *v, [&] { renderer.draw(); }, drawUi, ms, submitMs);
    }
  }
  report(state, *v, ms, submitMs, drawUi);
  state.counters["baseline_median_ms"] = median(baselineMs);
  state.counters["x_baseline"] = median(ms) / median(baselineMs);
  state.counters["triangles"] = renderer.stats().triangles;
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["banners"] = static_cast<double>(v->game->ads->onScreen().banners.size());
}

BENCHMARK(BM_RenderFrame_baseline)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
