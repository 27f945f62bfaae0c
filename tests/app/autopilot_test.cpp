// The autopilot on a small course of real physics: it drives round each guide arrow, also on
// a bend sharper than a right angle, and stops at the destination.
#include "app/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/physics/physics_scene.h"
#include "engine/physics/vehicle_controller.h"

namespace mh {
namespace {

using nlohmann::json;
using test::object;

json marker(const char* name, float x, float z) {
  return {{"name", name}, {"position", {x, 0, z}}};
}

TEST(Autopilot, DrivesRoundAHairpinBendAndStopsAtTheDestination) {
  test::TestEngine engine;
  json jeep = test::vehicleTemplates()["jeep"];
  jeep["name"] = "Jeep";
  jeep["position"] = {0, 0.05, 0};
  // North for 50 m, then back south-east at 145 degrees to the first leg.
  test::loadObjects(engine, {test::flatGround(), jeep, marker("A0", 0, 20), marker("Bend", 0, 50),
                             marker("A2", 14, 30)});
  std::vector<GameObject*> arrows{&object(engine, "A0"), &object(engine, "Bend"),
                                  &object(engine, "A2")};
  const Vec3 destination{28, 0, 10};
  auto& drive = object(engine, "Jeep").requireComponent<VehicleController>();
  drive.setInputSource(std::make_shared<app::Autopilot>([&] {
    return app::Autopilot::Route{arrows, destination};
  }));

  const GameObject& car = object(engine, "Jeep");
  auto flat = [](Vec3 v) {
    v.y = 0;
    return v;
  };
  float nearestToBend = 1e9f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    engine->runFrames(1);
    nearestToBend = std::min(nearestToBend, flat(car.position() - arrows[1]->position()).length());
  }
  EXPECT_LT(nearestToBend, app::Autopilot::kReachRadius) << "the bend was cut";
  EXPECT_LT(flat(car.position() - destination).length(), 3.0f);
  EXPECT_LT(drive.speed(), 1.0f) << "stopped there";
}

}  // namespace
}  // namespace mh
