// The trolley hitch and the farm track's traffic hold on the real gameplay scene, driven
// from outside through the automation driver as a level check sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/gameplay_session.h"

namespace mh {
namespace {

using test::GameplaySession;
using test::json;

float coordinate(const json& object, int axis) {
  return object["position"][static_cast<std::size_t>(axis)].get<float>();
}

struct Hitching {
  int level;
  int vehicle;
};

class HitchThroughTheDriver : public testing::TestWithParam<Hitching> {};

// However long the vehicle, the attach point parks it where its hitch catches the waiting
// trolley's eye; the hitch then puts the trolley 2 m along world Z from itself, behind the
// vehicle, and does so only once.
TEST_P(HitchThroughTheDriver, TheParkedVehicleHitchesTheTrolley2mAlongWorldZOnce) {
  const auto [level, vehicle] = GetParam();
  GameplaySession game;
  ASSERT_TRUE(game.start(level, vehicle));
  const std::string& car = game.vehicleRef();
  const std::string hitch = car + "/Hitch";
  ASSERT_TRUE(game.teleportInto("enter"));
  const json hitched = game.send(
      {{"op", "wait"},
       {"seconds", 1},
       {"until",
        {{"ref", "Gameplay.TROLLY"}, {"key", "parent"}, {"value", game.get(hitch)["path"]}}}});
  ASSERT_EQ(hitched["value"], true) << hitched.dump();
  const json trolley = game.get("Gameplay.TROLLY");
  const json at = game.get(hitch);
  EXPECT_NEAR(coordinate(trolley, 0), coordinate(at, 0), 1e-3);
  EXPECT_NEAR(coordinate(trolley, 1), coordinate(at, 1), 1e-3);
  EXPECT_NEAR(coordinate(trolley, 2), coordinate(at, 2) + 2, 1e-3);
  EXPECT_EQ(trolley["kinematic"], false);
  EXPECT_LT(coordinate(trolley, 2), coordinate(game.get(car), 2)) << "behind the vehicle";

  // Both held still (so that the joint pulls neither), the trolley taken off the hitch and
  // brought back: the second contact leaves it where it is, and held.
  ASSERT_TRUE(game.set(car + ":RigidBody.kinematic", true));
  ASSERT_TRUE(game.set("Gameplay.TROLLY:RigidBody.kinematic", true));
  json aside = trolley["position"];
  aside[0] = coordinate(trolley, 0) + 20;
  ASSERT_TRUE(game.ok({{"op", "teleport"}, {"ref", "Gameplay.TROLLY"}, {"to", aside}}));
  ASSERT_TRUE(game.step(3));
  json back = trolley["position"];
  back[0] = coordinate(trolley, 0) + 0.3f;
  ASSERT_TRUE(game.ok({{"op", "teleport"}, {"ref", "Gameplay.TROLLY"}, {"to", back}}));
  ASSERT_TRUE(game.step(3));
  const json after = game.get("Gameplay.TROLLY");
  EXPECT_NEAR(coordinate(after, 0), coordinate(trolley, 0) + 0.3f, 1e-3);
  EXPECT_EQ(after["kinematic"], true) << "not hitched again";
  EXPECT_EQ(game.finish(), 0) << game.log();
}

// Every vehicle of the garage, shortest first, on the levels without an intro.
INSTANTIATE_TEST_SUITE_P(EveryVehicle, HitchThroughTheDriver,
                         testing::Values(Hitching{1, 0}, Hitching{2, 1}, Hitching{3, 2},
                                         Hitching{4, 3}, Hitching{1, 4}),
                         [](const testing::TestParamInfo<Hitching>& p) {
                           return "Vehicle" + std::to_string(p.param.vehicle);
                         });

// The farm truck runs its rounds simulated; the gate holds it while it passes through and
// lets it go 3 s after it has left, by when it has gone on 9 m at its 3 m/s.
TEST(TrafficHoldThroughTheDriver, TheGateHoldsTheFarmTruckAndLetsItGo3sAfterItLeaves) {
  GameplaySession game;
  ASSERT_TRUE(game.start(1));
  const std::string truck = "tag:Car@0";
  ASSERT_EQ(game.get(truck)["name"], "FarmTruck");
  EXPECT_EQ(game.get(truck)["kinematic"], false);
  const json held = game.send({{"op", "wait"},
                               {"seconds", 30},
                               {"until", {{"ref", truck}, {"key", "kinematic"}, {"value", true}}}});
  ASSERT_EQ(held["value"], true);
  const json released =
      game.send({{"op", "wait"},
                 {"seconds", 10},
                 {"until", {{"ref", truck}, {"key", "kinematic"}, {"value", false}}}});
  ASSERT_EQ(released["value"], true);
  // From entry to release: 4 m of gate plus the truck's 3 m length, then 3 s.
  EXPECT_NEAR(released["elapsed"].get<double>(), 7.0 / 3 + 3, 0.25);
  const json gate = game.get("TRAFFIC.gameObject");
  const json at = game.get(truck);
  const float beyond =
      std::hypot(coordinate(at, 0) - coordinate(gate, 0), coordinate(at, 2) - coordinate(gate, 2));
  EXPECT_NEAR(beyond, 2 + 1.5f + 9, 0.75f) << "released 9 m beyond the gate's far side";
  EXPECT_EQ(game.finish(), 0) << game.log();
}

// A player's vehicle cannot be held: its "Car" volume has no body of its own. The paddock's
// fence keeps it from the gate however hard it is driven at it.
TEST(TrafficHoldThroughTheDriver, ThePaddockFenceKeepsAVehicleAwayFromTheGate) {
  GameplaySession game;
  ASSERT_TRUE(game.start(1));
  const json gate = game.get("TRAFFIC.gameObject");
  // The gate's line runs north on this level, with the fence 5 m to its east.
  json from = gate["position"];
  from[0] = coordinate(gate, 0) + 14;
  from[1] = 0.5;
  ASSERT_TRUE(game.ok(
      {{"op", "teleport"}, {"ref", game.vehicleRef()}, {"to", from}, {"rotation", {0, 270, 0}}}));
  ASSERT_TRUE(game.call("Gameplay.engin"));
  ASSERT_TRUE(game.ok({{"op", "drive"}, {"ref", game.vehicleRef()}, {"throttle", 1}}));
  ASSERT_TRUE(game.waitSeconds(6));
  EXPECT_GT(coordinate(game.vehicle(), 0), coordinate(gate, 0) + 5) << "stopped at the fence";
  const json errors = game.send({{"op", "log"}})["value"];
  for (const json& line : errors) EXPECT_NE(line["level"], "error") << line;
  EXPECT_EQ(game.finish(), 0) << game.log();
}

}  // namespace
}  // namespace mh
