// One fixed step of the physics world with what a level holds (five vehicles driving, a
// trolley, hilly terrain, 200 trigger volumes), against Bullet stepping the same world with
// none of our layer around it: no inputs, drag, transform sync or trigger reports.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/internal/scene_loader.h"

namespace mh {
namespace {

using nlohmann::json;

constexpr int kTriggers = 200;
constexpr int kSettleSteps = 120;
double gBaselineNsPerStep = 0;  // measured by the baseline, read by the pair's other half

json levelScene() {
  std::ifstream in(engine::defaultAssetsDir() / "templates" / "vehicles.json");
  const json templates = json::parse(in)["templates"];
  json objects = json::array();
  objects.push_back({{"name", "Ground"},
                     {"components",
                      {{{"type", "TerrainCollider"},
                        {"size", {400, 400}},
                        {"resolution", 129},
                        {"hillHeight", 2},
                        {"hillSize", 40},
                        {"seed", 5},
                        {"pads", {{0, 0, 60}}}}}}});
  const char* kinds[] = {"jeep", "pickup", "truck", "sixWheeler", "jeep"};
  for (int i = 0; i < 5; ++i)
    objects.push_back({{"name", "Vehicle" + std::to_string(i)},
                       {"template", kinds[i]},
                       {"position", {-40 + 20 * i, 0.05, 0}}});
  objects.push_back({{"name", "Trolley"}, {"template", "trolley"}, {"position", {0, 0.2, -20}}});
  // Coins, mud, markers: a grid of volumes over the middle of the level.
  for (int i = 0; i < kTriggers; ++i)
    objects.push_back({{"name", "Zone" + std::to_string(i)},
                       {"tag", i % 7 ? "Coin" : "mud"},
                       {"position", {-70 + 10 * (i % 15), 1, -70 + 10 * (i / 15)}},
                       {"components",
                        {{{"type", "BoxCollider"},
                          {"isTrigger", true},
                          {"size", {i % 7 ? 1.5 : 6, 2, i % 7 ? 1.5 : 6}}}}}});
  return {{"name", "Bench"}, {"templates", templates}, {"objects", objects}};
}

// An engine with the level loaded, the vehicles circling at part throttle, settled.
std::unique_ptr<engine::Engine> loadLevel(const std::filesystem::path& dir) {
  log::setEcho(false);
  auto e =
      std::make_unique<engine::Engine>(engine::EngineOptions{.assetsDir = dir, .dataDir = dir});
  std::string error;
  auto scene = engine::readSceneJson(levelScene(), "bench", error);
  if (!scene) throw std::runtime_error(error);
  e->replaceScene(std::move(*scene), 0, "Bench");
  e->forEachObject([](GameObject& o) {
    if (auto* v = o.getComponent<VehicleController>()) v->holdInputs({0.6f, 0, 0.35f});
    if (auto* b = o.getComponent<RigidBody>(); b && o.name() == "Trolley") b->setKinematic(false);
  });
  for (int i = 0; i < kSettleSteps; ++i) e->physics().fixedStep(time::kFixedStep);
  return e;
}

std::filesystem::path benchDir() {
  auto dir = std::filesystem::temp_directory_path() /
             ("mudhaul-physics-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_PhysicsStep_baseline(benchmark::State& state) {
  const auto dir = benchDir();
  {
    auto e = loadLevel(dir);
    btDiscreteDynamicsWorld& world = e->physics().bullet();
    const auto vehicles = e->physics().drivingVehicles();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      // Bullet alone: its vehicles (with the forces last set) and one step.
      for (btRaycastVehicle* v : vehicles) v->updateVehicle(btScalar(time::kFixedStep));
      world.stepSimulation(btScalar(time::kFixedStep), 0);
    }
    gBaselineNsPerStep =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
  }
  std::filesystem::remove_all(dir);
}

void BM_PhysicsStep(benchmark::State& state) {
  const auto dir = benchDir();
  {
    auto e = loadLevel(dir);
    engine::PhysicsWorld& physics = e->physics();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) physics.fixedStep(time::kFixedStep);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    if (gBaselineNsPerStep > 0) state.counters["vs_baseline"] = ns / gBaselineNsPerStep;
    state.counters["overlaps"] = static_cast<double>(physics.overlapCount());
  }
  std::filesystem::remove_all(dir);
}

// The baseline first: the step reports its time against it.
BENCHMARK(BM_PhysicsStep_baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mh
