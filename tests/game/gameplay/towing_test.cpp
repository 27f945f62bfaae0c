// The trolley hitch mounted on a vehicle: once hitched, the vehicle tows the trolley, and
// the trolley's object, though it hangs below the moving hitch, stays where its body is.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/internal/engine.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/physics_scene.h"
#include "game/gameplay/jeep_trigger.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"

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
    strayed = std::max(strayed, std::abs((trolley().position() - hitch().position()).length() - gap));
    offBody = std::max(offBody, (trolley().position() - bodyPlace(engine_, body)).length());
  }
  ASSERT_GE((jeep().position() - from).length(), 30.0f) << "the jeep could not pull it";
  EXPECT_LT(trolley().position().z, -25.0f) << "pulled along";
  EXPECT_GT(trolley().position().z, jeep().position().z) << "still behind";
  EXPECT_LT(strayed, 0.3f);
  EXPECT_LT(offBody, 1e-3f) << "the trolley's object left its body";
  EXPECT_TRUE(engine_.errors().empty());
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
