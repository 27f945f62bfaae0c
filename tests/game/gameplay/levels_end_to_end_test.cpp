// Each level of the real gameplay scene played from start to completion with real physics:
// the autopilot drives the selected vehicle to the attach point, waits out the loading
// cut-scene, tows the loaded trolley to the destination and parks there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/services/prefs.h"
#include "engine/ui/text.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/gameplay_world.h"
#include "game/gameplay/jeep_trigger.h"
#include "game/gameplay/player.h"
#include "game/gameplay/scene_slots.h"

namespace mh {
namespace {

using test::GameplayWorld;

struct LevelRun {
  int level;
  int vehicle;
  double withinSeconds;  // game time a careful driver needs at most, start to panel
};

class LevelsEndToEnd : public testing::TestWithParam<LevelRun> {};

TEST_P(LevelsEndToEnd, AutopilotDeliversTheCargoAndTheLevelCompletes) {
  const LevelRun run = GetParam();
  const auto& slots = scene_slots::kLevels[run.level];
  GameplayWorld world(GameplayWorld::realScene());
  world.start(run.level, run.vehicle);
  Gameplay& g = world.gameplay();
  if (run.level == 0) {
    ASSERT_TRUE(world.ads().runUntil([&] { return g.Skip->activeSelf(); }, 10));
    ASSERT_TRUE(world.tap("HUD/Skip"));
  }
  ASSERT_TRUE(world.tap("VehicleCanvas/EngineButton"));

  GameObject& vehicle = *g.players[static_cast<std::size_t>(run.vehicle)];
  auto& controller = vehicle.requireComponent<VehicleController>();
  engine::Engine& engine = world.ads().engine();
  const int level = run.level;
  controller.setInputSource(std::make_shared<app::Autopilot>(
      [&engine, level] { return app::levelRoute(engine, level); }));
  const double start = world.now();
  // Runs until the object is shown (or hidden), within the level's time.
  auto reach = [&](const Handle<GameObject>& o, bool shown, const char* what) {
    const bool met = world.ads().runUntil([&] { return o->activeSelf() == shown; },
                                          run.withinSeconds - (world.now() - start));
    if (!met)
      ADD_FAILURE() << what << " not reached; the vehicle stopped at "
                    << testing::PrintToString(vehicle.position());
    return met;
  };

  const auto& loading = g.animations[slots.loading];
  ASSERT_TRUE(reach(loading, true, "the attach point"));
  ASSERT_TRUE(reach(loading, false, "the end of the loading cut-scene"));
  EXPECT_TRUE(g.saman[static_cast<std::size_t>(level)]->activeSelf()) << "the cargo shows";
  EXPECT_FALSE(g.TROLLY->requireComponent<RigidBody>().isKinematic()) << "the trolley is simulated";
  EXPECT_TRUE(g.Arrows1[static_cast<std::size_t>(level)]->activeSelf());
  const std::string route = "Level" + std::to_string(level) + "/Roadside/";
  // The vehicle's own hitch caught the trolley's eye where the attach point parked it.
  GameObject* hitch = vehicle.findChild("Hitch");
  ASSERT_NE(hitch, nullptr);
  ASSERT_TRUE(hitch->requireComponent<JeepTrigger>().attached());
  EXPECT_EQ(g.TROLLY->parent(), hitch);
  const Vec3 hitchedAt = g.TROLLY->position();
  const float towGap = (g.TROLLY->position() - vehicle.position()).length();

  if (level == 0) {
    ASSERT_TRUE(reach(g.animations[scene_slots::kBatCave], true, "the bat cave"));
  }
  const auto& crossing = g.animations[slots.crossing];
  ASSERT_TRUE(reach(crossing, true, "the roadside cut-scene"));
  EXPECT_GT((g.TROLLY->position() - hitchedAt).length(), 50.0f) << "the trolley came along";
  EXPECT_LT((g.TROLLY->position() - vehicle.position()).length(), towGap + 0.5f)
      << "still on the hitch";
  ASSERT_TRUE(reach(crossing, false, "the end of the roadside cut-scene"));

  ASSERT_TRUE(reach(g.panels[Gameplay::kCompletionPanel], true, "the destination"));
  const std::string time =
      world.object("Panels/CompletePanel/Box/Time").requireComponent<Text>().text;
  EXPECT_NE(time, "0.00s") << "the completion time is shown";
  EXPECT_EQ(prefs::getInt("level" + std::to_string(level)), 1);
  EXPECT_FALSE(g.panels[Gameplay::kFailurePanel]->activeSelf())
      << "kept out of the river and off the cliff";
  EXPECT_LT((vehicle.position() - g.endposition[slots.bay]->position()).length(), 0.5f);
  EXPECT_LT((g.TROLLY->position() - g.TROLLYPOSITION[slots.bay]->position()).length(), 0.5f);

  // What the route offers on the way: coins on the road, the pick-ups driven through, the
  // farm dog that chases its ball.
  EXPECT_GE(vehicle.requireComponent<Player>().coinCount(), 2);
  EXPECT_FALSE(world.object(route + "Pickups/Pickup0").activeSelf());
  EXPECT_FALSE(world.object(route + "Pickups/Pickup1").activeSelf());
  EXPECT_TRUE(world.object(route + "FarmYard/Dog").requireComponent<PathFollower>().enabled());
  EXPECT_EQ(world.ads().errors(), std::vector<std::string>{});
  RecordProperty("gameSeconds", std::to_string(world.now() - start));
}

// Each level with a different vehicle of the garage, the lightest on the first.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelsEndToEnd,
                         testing::Values(LevelRun{0, 0, 240}, LevelRun{1, 1, 240},
                                         LevelRun{2, 2, 300}, LevelRun{3, 3, 300},
                                         LevelRun{4, 4, 360}),
                         [](const testing::TestParamInfo<LevelRun>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

// A careless driver who leaves the road at full throttle ends in the river or over the cliff
// edge: the level fails. Checked on the first level, where they lie farthest from the road,
// and the last.
struct Hazard {
  int level;
  const char* name;
  float side;  // +1: left of the road, -1: right of it
};

class CarelessDriver : public testing::TestWithParam<Hazard> {};

TEST_P(CarelessDriver, LeavingTheRoadTowardsAHazardFailsTheLevel) {
  const Hazard h = GetParam();
  GameplayWorld world(GameplayWorld::realScene());
  world.start(h.level, 0);
  Gameplay& g = world.gameplay();
  if (h.level == 0) {
    ASSERT_TRUE(world.ads().runUntil([&] { return g.Skip->activeSelf(); }, 10));
    ASSERT_TRUE(world.tap("HUD/Skip"));
  }
  ASSERT_TRUE(world.tap("VehicleCanvas/EngineButton"));
  const GameObject& hazard =
      world.object("Level" + std::to_string(h.level) + "/Roadside/Hazards/" + h.name);
  // On the road's edge nearest the hazard, facing it.
  const Vec3 left = hazard.rotation() * Vec3{-1, 0, 0};
  Vec3 at = hazard.position() - left * (16 * h.side);
  at.y = 0.3f;
  GameObject& vehicle = *g.players[0];
  vehicle.requireComponent<RigidBody>().teleport(
      at, hazard.rotation() * Quat::fromEuler({0, -90 * h.side, 0}));
  auto& controller = vehicle.requireComponent<VehicleController>();
  controller.holdInputs({1, 0, 0});

  GameObject& failPanel = *g.panels[Gameplay::kFailurePanel];
  ASSERT_TRUE(world.ads().runUntil([&] { return failPanel.activeSelf(); }, 15))
      << h.name << " not reached from " << testing::PrintToString(at);
  EXPECT_FALSE(controller.engineRunning());
  EXPECT_FALSE(g.panels[Gameplay::kCompletionPanel]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(RiverAndCliff, CarelessDriver,
                         testing::Values(Hazard{0, "River", -1}, Hazard{0, "CliffEdge", 1},
                                         Hazard{4, "River", -1}, Hazard{4, "CliffEdge", 1}),
                         [](const testing::TestParamInfo<Hazard>& p) {
                           return std::string(p.param.name) + "OnLevel" +
                                  std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace mh
