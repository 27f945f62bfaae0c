// The trolley hitch mounted on a vehicle: once hitched, the vehicle tows the trolley, the
// trolley's object, though it hangs below the moving hitch, stays where its body is, and
// placing the vehicle elsewhere brings the trolley along with the hitch unstrained.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/internal/engine.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/jeep_trigger.h"

namespace mh {
namespace {

using nlohmann::json;
using test::component;
using test::object;

// Where physics holds the body, as the place of its object.
Vec3 bodyPlace(test::TestEngine& e, const RigidBody& rb) {
  const auto& objects = e->physics().bullet().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const auto* b = static_cast<const engine::BodyState*>(objects[i]->getUserPointer());
    if (objects[i]->getInternalType() == btCollisionObject::CO_RIGID_BODY && b &&
        b->component == &rb)
      return engine::fromBullet(objects[i]->getWorldTransform() * -b->centerOfMass);
  }
  throw std::runtime_error("the body is not in the physics world");
}

// How far apart the joint's pivots stand on its two bodies, m: 0 while it holds unstrained.
float jointStrain(test::TestEngine& e) {
  auto& world = e->physics().bullet();
  if (world.getNumConstraints() != 1) throw std::runtime_error("expected the hitch's joint alone");
  auto* joint = dynamic_cast<btGeneric6DofConstraint*>(world.getConstraint(0));
  if (!joint) throw std::runtime_error("the hitch's joint is of an unknown kind");
  joint->calculateTransforms();
  return (joint->getCalculatedTransformA().getOrigin() -
          joint->getCalculatedTransformB().getOrigin())
      .length();
}

// The jeep faces world -Z, so "2 m along world Z" from the hitch at its tail is behind it.
// A kinematic marshal tagged "Player" waits aside to touch the hitch.
class HitchedTowing : public ::testing::Test {
 protected:
  void SetUp() override {
    json jeep = test::vehicleTemplates()["jeep"];
    jeep["name"] = "Jeep";
    jeep["position"] = {0, 0.05, 0};
    jeep["rotation"] = {0, 180, 0};
    jeep["children"].push_back(
        {{"name", "Hitch"},
         {"position", {0, 0.5, -2.3}},
         {"components",
          {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 1, 0.6}}},
           {{"type", "JeepTrigger"}, {"trolley", "Trolley"}}}}});
    json trolley = test::vehicleTemplates()["trolley"];
    trolley["position"] = {12, 0.05, 12};
    json marshal = {{"name", "Marshal"},
                    {"tag", "Player"},
                    {"position", {-12, 0.5, 0}},
                    {"components",
                     {{{"type", "RigidBody"}, {"kinematic", true}},
                      {{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}}}}};
    // The trolley joins physics before the jeep: its object must still be written after it.
    test::loadObjects(engine_, {test::flatGround(), trolley, jeep, marshal});
    engine_.runSeconds(1);  // the jeep settles on its wheels
  }
  void TearDown() override { controls::releaseAll(); }

  GameObject& jeep() { return object(engine_, "Jeep"); }
  GameObject& hitch() { return object(engine_, "Jeep/Hitch"); }
  GameObject& trolley() { return *component<JeepTrigger>(engine_, "Jeep/Hitch").trolley; }

  void hitchUp() {
    physics::teleport(object(engine_, "Marshal"), hitch().position(), Quat{});
    engine_->runFrames(2);
    ASSERT_TRUE(component<JeepTrigger>(engine_, "Jeep/Hitch").attached());
    physics::teleport(object(engine_, "Marshal"), {-12, 0.5, 0}, Quat{});
    engine_.runSeconds(1);  // the trolley settles on the ground
  }

  test::TestEngine engine_;
};

TEST_F(HitchedTowing, TheVehicleTowsTheHitchedTrolleyAndItsObjectFollowsItsBody) {
  hitchUp();
  ASSERT_EQ(trolley().parent(), &hitch());
  auto* joint = trolley().getComponent<HingeJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_TRUE(joint->holding());
  const auto& body = trolley().requireComponent<RigidBody>();
  EXPECT_FALSE(body.isKinematic());

  const Vec3 from = jeep().position();
  const float gap = (trolley().position() - hitch().position()).length();
  float strayed = 0, offBody = 0;
  auto& drive = jeep().requireComponent<VehicleController>();
  drive.holdInputs({1, 0, 0});
  for (int frame = 0; frame < 20 * 60 && (jeep().position() - from).length() < 30; ++frame) {
    engine_->runFrames(1);
    strayed =
        std::max(strayed, std::abs((trolley().position() - hitch().position()).length() - gap));
    offBody = std::max(offBody, (trolley().position() - bodyPlace(engine_, body)).length());
  }
  ASSERT_GE((jeep().position() - from).length(), 30.0f) << "the jeep could not pull it";
  EXPECT_LT(trolley().position().z, -25.0f) << "pulled along";
  EXPECT_GT(trolley().position().z, jeep().position().z) << "still behind";
  EXPECT_LT(strayed, 0.3f);
  EXPECT_LT(offBody, 1e-3f) << "the trolley's object left its body";
  EXPECT_TRUE(engine_.errors().empty());
}

// A move of the towing vehicle: by the teleport tools and the driver use, or by game code
// setting the object's place, which carries its subtree the same way.
struct VehicleMove {
  std::string name;
  Vec3 by;          // m, world
  float turn;       // degrees about the vertical
  float launch;     // m/s straight up given with the move; 0: velocity kept
  bool byGameCode;  // set on the object rather than teleported
  friend void PrintTo(const VehicleMove& m, std::ostream* os) { *os << m.name; }
};

class CarriedTrolley : public HitchedTowing, public testing::WithParamInterface<VehicleMove> {};

TEST_P(CarriedTrolley, MovingTheVehicleCarriesTheTrolleyAtItsPlaceBehindUnstrained) {
  const VehicleMove move = GetParam();
  hitchUp();
  GameObject& vehicle = jeep();
  auto& body = vehicle.requireComponent<RigidBody>();
  const auto& trolleyBody = trolley().requireComponent<RigidBody>();
  // Where the trolley stands in the vehicle's own space, and the joint's strain at rest.
  auto behind = [&] {
    return vehicle.rotation().inverse() * (trolley().position() - vehicle.position());
  };
  const Vec3 offset = behind();
  const float restStrain = jointStrain(engine_);
  ASSERT_LT(restStrain, 0.02f);

  const Vec3 to = vehicle.position() + move.by;
  const Quat turned = Quat::angleAxis(move.turn, {0, 1, 0}) * vehicle.rotation();
  if (move.byGameCode) {
    vehicle.setPosition(to);
    vehicle.setRotation(turned);
  } else if (move.launch > 0) {
    physics::teleport(vehicle, to, turned, Vec3{0, move.launch, 0});
    EXPECT_NEAR(body.velocity().y, move.launch, 1e-4f) << "the speed given is the speed read";
  } else {
    physics::teleport(vehicle, to, turned);
  }

  engine_->runFrames(1);
  EXPECT_LT((trolley().position() - bodyPlace(engine_, trolleyBody)).length(), 1e-3f)
      << "the trolley's body came along with its object";
  EXPECT_LT(jointStrain(engine_), restStrain + 0.01f) << "the hitch holds without pulling";
  const float launched = move.launch > 0 ? move.launch - 9.81f / 60 : 0;
  EXPECT_NEAR(body.velocity().y, launched, 0.2f);

  float strayed = 0, drift = 0, spin = 0;
  for (int frame = 0; frame < 30; ++frame) {
    strayed = std::max(strayed, (behind() - offset).length());
    const Vec3 v = body.velocity();
    drift = std::max(drift, std::hypot(v.x, v.z));
    spin = std::max(spin, body.angularVelocity().length());
    engine_->runFrames(1);
  }
  EXPECT_LT(strayed, 0.05f) << "the trolley left its place behind the vehicle";
  EXPECT_LT(drift, 0.1f) << "the vehicle drifts, m/s";
  EXPECT_LT(spin, 0.1f) << "the vehicle spins, rad/s";
  EXPECT_TRUE(engine_.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CarriedTrolley,
    testing::Values(VehicleMove{"Translated", {100, 0, 0}, 0, 0, false},
                    VehicleMove{"Turned", {0, 0, 0}, 90, 0, false},
                    VehicleMove{"TranslatedAndTurned", {-60, 0, 80}, -135, 0, false},
                    VehicleMove{"LaunchedStraightUp", {100, 0, 0}, 0, 8, false},
                    VehicleMove{"PlacedByGameCode", {100, 0, -40}, 45, 0, true}),
    [](const testing::TestParamInfo<VehicleMove>& p) { return p.param.name; });

TEST_F(HitchedTowing, ATowingPairSentPastTheWorldsRangeComesBackTogetherAtRest) {
  hitchUp();
  GameObject& vehicle = jeep();
  auto behind = [&] {
    return vehicle.rotation().inverse() * (trolley().position() - vehicle.position());
  };
  const Vec3 offset = behind();
  const Vec3 to = vehicle.position() + Vec3{50, 0, 0};
  constexpr float kHuge = 3e38f;  // finite, but a second of it is not
  physics::teleport(vehicle, to, vehicle.rotation(), Vec3{kHuge, kHuge, kHuge});
  engine_->runFrames(30);

  EXPECT_LT((vehicle.position() - to).length(), 0.1f) << "back where it was put, at rest";
  EXPECT_LT((behind() - offset).length(), 0.05f) << "the trolley came back behind it";
  EXPECT_LT(jointStrain(engine_), 0.02f);
  EXPECT_LT(vehicle.requireComponent<RigidBody>().velocity().length(), 0.5f);
  for (const char* wheel : {"FL", "FR", "RL", "RR"}) {
    const GameObject* w = vehicle.findChild(wheel);
    ASSERT_NE(w, nullptr) << wheel;
    EXPECT_TRUE(std::isfinite(w->position().y) && std::isfinite(w->rotation().w)) << wheel;
  }
  // Each body is said once, and the pair drives on.
  EXPECT_EQ(engine_.errors().size(), 2u) << testing::PrintToString(engine_.errors());
  EXPECT_TRUE(engine_.loggedError("RigidBody on Jeep: its place, turn or velocity"));
  auto& drive = vehicle.requireComponent<VehicleController>();
  drive.holdInputs({1, 0, 0});
  engine_.runSeconds(2);
  EXPECT_GT(drive.speed(), 5.0f);
}

TEST_F(HitchedTowing, NothingIsTowedBeforeTheHitch) {
  const Vec3 waiting = trolley().position();
  auto& drive = jeep().requireComponent<VehicleController>();
  drive.holdInputs({1, 0, 0});
  engine_.runSeconds(3);
  EXPECT_LT(jeep().position().z, -10.0f);
  EXPECT_EQ(trolley().getComponent<HingeJoint>(), nullptr);
  EXPECT_LT((trolley().position() - waiting).length(), 0.05f);
}

}  // namespace
}  // namespace mh
