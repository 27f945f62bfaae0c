// What the engine does every frame and what players wait for, each against a baseline
// measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/scene/internal/scene_loader.h"

namespace mh {
namespace {

constexpr int kObjects = 2000;

class BenchSpinner final : public Component {
 public:
  static void describe(Describe<BenchSpinner>& d) { d.field("speed", &BenchSpinner::speed); }
  void onUpdate() override { angle += speed; }
  float speed = 1;
  float angle = 0;
};

class BenchWaiter final : public Component {
 public:
  Sequence loop() {
    for (;;) {
      ++resumes;
      co_await nextFrame();
    }
  }
  long long resumes = 0;
};

std::filesystem::path benchDir() {
  auto dir = std::filesystem::temp_directory_path() / ("mudhaul-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

std::unique_ptr<engine::Engine> makeEngine() {
  log::setEcho(false);
  engine::EngineOptions o;
  o.dataDir = benchDir();
  auto engine = std::make_unique<engine::Engine>(o);
  Registry::get().add<BenchSpinner>("BenchSpinner");
  return engine;
}

void BM_Frame(benchmark::State& state) {
  auto engine = makeEngine();
  for (int i = 0; i < kObjects; ++i) engine->createObject("Spinner").addComponent<BenchSpinner>();
  engine->runFrame();
  for (auto _ : state) engine->runFrame();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Frame);

struct Updatable {
  virtual ~Updatable() = default;
  virtual void update() = 0;
};
struct PlainSpinner final : Updatable {
  void update() override { angle += speed; }
  float speed = 1, angle = 0;
};

void BM_Frame_baseline(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> items;
  items.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) items.push_back(std::make_unique<PlainSpinner>());
  for (auto _ : state) {
    for (auto& u : items) u->update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Frame_baseline);

void BM_SequenceResume(benchmark::State& state) {
  auto engine = makeEngine();
  auto& waiter = engine->createObject("Waiter").addComponent<BenchWaiter>();
  waiter.startSequence(waiter.loop());
  long long frame = engine->frameCount();
  for (auto _ : state) engine->sequences().resumeDue(engine->time(), ++frame);
  benchmark::DoNotOptimize(waiter.resumes);
}
BENCHMARK(BM_SequenceResume);

void BM_SequenceResume_baseline(benchmark::State& state) {
  std::unique_ptr<Updatable> item = std::make_unique<PlainSpinner>();
  for (auto _ : state) {
    item->update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SequenceResume_baseline);

void BM_SceneLoad(benchmark::State& state) {
  auto engine = makeEngine();
  nlohmann::json doc;
  doc["templates"]["crate"] = {
      {"name", "Crate"},
      {"components",
       {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"color", {0.6, 0.4, 0.2}}},
        {{"type", "BenchSpinner"}, {"speed", 0.5}}}}};
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back({{"template", "crate"},
                       {"name", "Crate" + std::to_string(i)},
                       {"position", {i % 50, 0, i / 50}}});
  }
  doc["objects"] = objects;
  const auto file = benchDir() / "scene.json";
  std::ofstream(file) << doc.dump();
  for (auto _ : state) {
    std::string error;
    auto scene = engine::readSceneFile(file, error);
    if (!scene) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(scene);
  }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mh
