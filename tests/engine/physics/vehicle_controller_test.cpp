// Vehicles on Bullet: driving, the engine flag, the speed limit, braking, the control modes,
// input sources, faults of the scene data, the tuned vehicles and the chase camera.
#include "engine/physics/vehicle_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/describe.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/chase_camera.h"
#include "physics_scene.h"

namespace mh {
namespace {

using nlohmann::json;
using test::object;

// An angle as -180..180 degrees.
float signedDegrees(float a) { return std::fmod(std::fmod(a, 360.0f) + 540.0f, 360.0f) - 180.0f; }

json vehicle(const std::string& kind, const std::string& name, Vec3 at = {0, 0.05f, 0}) {
  return {{"name", name}, {"template", kind}, {"position", {at.x, at.y, at.z}}};
}

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadObjects(engine, {test::flatGround(), vehicle("jeep", "Jeep")});
  }
  void TearDown() override { controls::releaseAll(); }
  VehicleController& jeep() { return test::component<VehicleController>(engine, "Jeep"); }
  test::TestEngine engine;
};

TEST_F(VehicleTest, AcceleratesWithTheEngineRunningAndStandsStillWithItOff) {
  engine.runSeconds(2);  // settles on its wheels
  for (const char* w : {"Jeep/FL", "Jeep/FR", "Jeep/RL", "Jeep/RR"})
    EXPECT_TRUE(test::component<VehicleWheel>(engine, w).onGround()) << w;
  const Vec3 start = object(engine, "Jeep").position();

  jeep().setEngineRunning(false);
  jeep().holdInputs({1, 0, 0});
  engine.runSeconds(3);
  EXPECT_LT((object(engine, "Jeep").position() - start).length(), 0.05f);
  EXPECT_LT(jeep().speed(), 0.2f);

  jeep().setEngineRunning(true);
  engine.runSeconds(1);
  const float after1 = jeep().speed();
  engine.runSeconds(2);
  EXPECT_GT(after1, 5.0f);
  EXPECT_GT(jeep().speed(), after1 + 5);
  EXPECT_GT(jeep().forwardSpeed(), 0.0f) << "forwards, along the vehicle's facing";
  EXPECT_GT(object(engine, "Jeep").position().z, start.z + 5);
}

TEST_F(VehicleTest, LevelsOffAtItsMaximumSpeed) {
  jeep().setMaxSpeed(30);
  jeep().holdInputs({1, 0, 0});
  engine.runSeconds(12);
  const float a = jeep().speed();
  engine.runSeconds(3);
  const float b = jeep().speed();
  EXPECT_NEAR(a, 30, 1.5f);
  EXPECT_NEAR(b, 30, 1.5f);
  EXPECT_LE(std::max(a, b), 30.5f);

  // Raising the maximum lets it go on (the power-level buttons do this).
  jeep().setMaxSpeed(60);
  engine.runSeconds(4);
  EXPECT_GT(jeep().speed(), 40.0f);
}

TEST_F(VehicleTest, BrakeStopsItAndHeldAtAStandstillReverses) {
  jeep().holdInputs({1, 0, 0});
  engine.runSeconds(4);
  ASSERT_GT(jeep().speed(), 20.0f);
  jeep().holdInputs({0, 1, 0});
  engine.runSeconds(3);
  EXPECT_LT(jeep().forwardSpeed(), 0.0f) << "stopped, then backing up";
  EXPECT_GT(jeep().forwardSpeed(), -26.0f) << "no faster than its reverse limit";
}

TEST_F(VehicleTest, TheControlModeChoosesWhatSteers) {
  // The player presses gas and left while the device tilts right and the wheel is turned
  // half right: each mode steers by its own control.
  controls::setButton(controls::Button::gas, true);
  controls::setButton(controls::Button::left, true);
  controls::setTilt(1);
  controls::setWheel(0.5f);
  struct Case {
    controls::Mode mode;
    float steer;
  } cases[] = {
      {controls::Mode::buttons, -1}, {controls::Mode::tilt, 1}, {controls::Mode::wheel, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(controls::modeName(c.mode));
    controls::setMode(c.mode);
    engine.runSeconds(1);
    EXPECT_EQ(jeep().lastInput().steer, c.steer);
    EXPECT_EQ(jeep().lastInput().throttle, 1);
    EXPECT_NEAR(jeep().steerAngle(), c.steer * 36, 0.01f);
  }
  // Steering right turns the vehicle to its right (positive yaw).
  controls::setMode(controls::Mode::tilt);
  const float yaw = object(engine, "Jeep").rotation().toEuler().y;
  engine.runSeconds(1);
  const float turned = signedDegrees(object(engine, "Jeep").rotation().toEuler().y - yaw);
  EXPECT_GT(turned, 5.0f);
  EXPECT_EQ(controls::parseMode("wheel"), controls::Mode::wheel);
  EXPECT_EQ(controls::parseMode("Wheel"), std::nullopt);
}

TEST_F(VehicleTest, HeldInputsWinOverAnInputSourceWhichWinsOverThePlayer) {
  struct Autopilot final : VehicleInputSource {
    DriveInput read(const VehicleController&) override { return {0.5f, 0, -0.25f}; }
  };
  controls::setButton(controls::Button::gas, true);
  jeep().setInputSource(std::make_shared<Autopilot>());
  engine->runFrame();
  EXPECT_EQ(jeep().lastInput(), (DriveInput{0.5f, 0, -0.25f}));
  jeep().holdInputs({0, 0.7f, 3});  // out of range: clamped
  engine->runFrame();
  EXPECT_EQ(jeep().lastInput(), (DriveInput{0, 0.7f, 1}));
  jeep().releaseInputs();
  jeep().setInputSource(nullptr);
  engine->runFrame();
  EXPECT_EQ(jeep().lastInput(), (DriveInput{1, 0, 0}));
}

TEST_F(VehicleTest, AKinematicChassisDoesNotDriveAndDrivesAgainWhenPhysical) {
  engine.runSeconds(0.5);
  auto& body = test::component<RigidBody>(engine, "Jeep");
  body.setKinematic(true);
  jeep().holdInputs({1, 0, 0});
  const Vec3 parked = object(engine, "Jeep").position();
  engine.runSeconds(2);
  EXPECT_EQ(object(engine, "Jeep").position(), parked);
  body.setKinematic(false);
  engine.runSeconds(2);
  EXPECT_GT(jeep().speed(), 10.0f);
}

TEST_F(VehicleTest, BadValuesFromGameCodeAreLoggedAndChangeNothing) {
  jeep().setEngineTorque(-5);
  jeep().setMaxSpeed(std::nanf(""));
  jeep().setMaxSpeed(std::numeric_limits<float>::infinity());
  EXPECT_EQ(jeep().engineTorque(), 250);
  EXPECT_EQ(jeep().maxSpeed(), 120);
  EXPECT_EQ(engine.errors().size(), 3u);
}

TEST(VehicleTuningFaults, TuningWrittenPastTheSettersNeverPoisonsTheChassis) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* field;
    float value;
    bool said;  // the drive it gives is not finite, which is left out and said
  } cases[] = {
      {"maxSpeed", inf, false},  // no limit: it drives on
      {"maxSpeed", std::nanf(""), false},
      {"driveRatio", inf, true},
      {"brakeTorque", std::nanf(""), true},
      {"steerSpeed", std::nanf(""), true},
      {"maxSteerAngle", std::nanf(""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
    test::TestEngine e;
    test::loadObjects(e, {test::flatGround(), vehicle("jeep", "Jeep")});
    e.runSeconds(1);
    auto& v = test::component<VehicleController>(e, "Jeep");
    // Written as a tool writes a field, through reflection.
    *static_cast<float*>(Registry::get().find("VehicleController")->field(c.field)->write(v, 0)) =
        c.value;
    v.holdInputs({1, 0, 0.5f});
    e.runSeconds(1);
    v.holdInputs({0, 1, 0});
    e.runSeconds(1);
    const Vec3 p = object(e, "Jeep").position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(v.speed()));
    EXPECT_TRUE(std::isfinite(v.steerAngle()));
    EXPECT_EQ(e.loggedError("tuning gives a drive force, brake or steering that is not a finite"),
              c.said);
    EXPECT_FALSE(e.loggedError("no longer a finite number"))
        << "the chassis itself never went wrong";
    EXPECT_LE(e.errors().size(), 1u) << testing::PrintToString(e.errors());
  }
}

TEST(VehicleFaults, NoWheelsOrNoBodyIsLoggedAndTheRestRuns) {
  test::TestEngine engine;
  test::loadObjects(engine,
                    {test::flatGround(),
                     {{"name", "Cart"},
                      {"position", {0, 2, 0}},
                      {"components",
                       {{{"type", "RigidBody"}, {"mass", 100}},
                        {{"type", "BoxCollider"}},
                        {{"type", "VehicleController"}}}}},
                     {{"name", "Sign"}, {"components", {{{"type", "VehicleController"}}}}}});
  engine.runSeconds(1);
  EXPECT_TRUE(engine.loggedError("VehicleController on Cart: no wheels"));
  EXPECT_TRUE(engine.loggedError("VehicleController on Sign: no RigidBody"));
  EXPECT_EQ(engine.errors().size(), 2u) << "each is logged once";
  EXPECT_NEAR(object(engine, "Cart").position().y, 0.5, 0.05) << "the cart is a plain body";
  EXPECT_EQ(test::component<VehicleController>(engine, "Sign").speed(), 0);
}

TEST(VehicleTuning, TheTunedVehiclesFeelDifferent) {
  // Each on its own lane, full throttle for 4 s, then full right lock for 2 s.
  const char* kinds[] = {"jeep", "pickup", "truck", "sixWheeler"};
  test::TestEngine engine;
  std::vector<json> objects = {test::flatGround()};
  for (int i = 0; i < 4; ++i) objects.push_back(vehicle(kinds[i], kinds[i], {i * 20.0f, 0.05f, 0}));
  test::loadObjects(engine, objects);
  engine.runSeconds(1);
  for (const char* k : kinds) test::component<VehicleController>(engine, k).holdInputs({1, 0, 0});
  engine.runSeconds(4);
  float speed[4];
  for (int i = 0; i < 4; ++i)
    speed[i] = test::component<VehicleController>(engine, kinds[i]).speed();
  for (int i = 1; i < 4; ++i)
    EXPECT_LT(speed[i], speed[i - 1]) << kinds[i] << " is slower off the mark";
  EXPECT_GT(speed[3], 10.0f) << "but the six-wheeler still moves";
  for (const auto& w : test::component<VehicleController>(engine, "sixWheeler").wheels())
    EXPECT_TRUE(w->onGround()) << w->gameObject().name();
  for (const char* k : kinds) {
    SCOPED_TRACE(k);
    const Vec3 tilt = object(engine, k).rotation().toEuler();
    EXPECT_LT(std::abs(signedDegrees(tilt.x)), 3.0f) << "level, not tipping";
    EXPECT_LT(std::abs(signedDegrees(tilt.z)), 3.0f);
  }
}

TEST_F(VehicleTest, TheChaseCameraFollowsItsTargetSmoothlyAndSnapsWhenSwitchedOn) {
  GameObject& cam = engine->createObject("Camera");
  cam.setActive(false);
  auto& chase = cam.addComponent<ChaseCamera>();
  chase.setTarget(&jeep());
  cam.setActive(true);
  const Vec3 behind = object(engine, "Jeep").position() + Vec3{0, 2.5f, -7};
  EXPECT_LT((cam.position() - behind).length(), 0.01f);
  EXPECT_EQ(chase.target().get(), &jeep());
  // A body 12 m long is followed twice as far back and as high.
  BoxCollider& body = *object(engine, "Jeep").getComponent<BoxCollider>();
  const Vec3 size = body.size;
  body.size = {2, 2, 12};
  chase.snap();
  const Vec3 fartherBack = object(engine, "Jeep").position() + Vec3{0, 5, -14};
  EXPECT_LT((cam.position() - fartherBack).length(), 0.01f);
  body.size = size;
  chase.snap();

  jeep().holdInputs({1, 0, 0});
  engine.runSeconds(3);
  const Vec3 jeepAt = object(engine, "Jeep").position();
  const float gap = (cam.position() - jeepAt).length();
  EXPECT_GT(gap, 7.0f) << "it lags behind a vehicle that speeds away";
  EXPECT_LT(gap, 15.0f);
  EXPECT_LT(cam.position().z, jeepAt.z);
  EXPECT_GT(cam.forward().z, 0.9f) << "looking at the vehicle";

  cam.setActive(false);
  engine.runSeconds(1);
  const Vec3 frozen = cam.position();
  engine.runSeconds(1);
  EXPECT_EQ(cam.position(), frozen) << "off with its object";
}

}  // namespace
}  // namespace mh
