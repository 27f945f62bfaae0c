// The hinge joint on Bullet: a vehicle towing a jointed trolley, letting go and taking hold
// again as the joint or a body comes and goes, and impossible designer values.
#include "engine/physics/hinge_joint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/internal/scene_loader.h"
#include "physics_scene.h"

namespace mh {
namespace {

using nlohmann::json;
using test::object;

// The jeep faces +Z at the origin; the simulated trolley stands 4 m behind it, its front
// 0.3 m from the jeep's tail, tied there by a vertical hinge.
class Towing : public ::testing::Test {
 protected:
  void SetUp() override {
    json trolley = test::vehicleTemplates()["trolley"];
    trolley["position"] = {0, 0.05, -4};
    trolley["components"][0]["kinematic"] = false;
    trolley["components"].push_back(
        {{"type", "HingeJoint"}, {"connectedBody", "Jeep"}, {"anchor", {0, 0.7, 1.8}}});
    test::loadObjects(engine, {test::flatGround(),
                               {{"name", "Jeep"}, {"template", "jeep"}, {"position", {0, 0.05, 0}}},
                               trolley});
    engine.runSeconds(1);  // both settle
  }
  void TearDown() override { controls::releaseAll(); }

  GameObject& jeep() { return object(engine, "Jeep"); }
  GameObject& trolley() { return object(engine, "Trolley"); }
  HingeJoint& joint() { return test::component<HingeJoint>(engine, "Trolley"); }
  float gap() { return (jeep().position() - trolley().position()).length(); }

  // Drives forward until the jeep has gone `metres` (at most 20 s), and answers how far the
  // gap between jeep and trolley strayed from what it was at the start.
  float driveAndWatchGap(float metres) {
    const Vec3 from = jeep().position();
    const float start = gap();
    float worst = 0;
    auto& drive = test::component<VehicleController>(engine, "Jeep");
    drive.holdInputs({1, 0, 0});
    for (int frame = 0; frame < 20 * 60 && (jeep().position() - from).length() < metres; ++frame) {
      engine->runFrames(1);
      worst = std::max(worst, std::abs(gap() - start));
    }
    drive.holdInputs({0, 1, 0});
    EXPECT_GE((jeep().position() - from).length(), metres) << "the jeep could not pull it";
    return worst;
  }

  test::TestEngine engine;
};

TEST_F(Towing, ADrivingVehiclePullsTheTrolleyAlongAtTheHitch) {
  ASSERT_TRUE(joint().holding());
  const Vec3 trolleyFrom = trolley().position();
  EXPECT_LT(driveAndWatchGap(30), 0.3f);
  EXPECT_GT(trolley().position().z - trolleyFrom.z, 28.0f);
  EXPECT_LT(trolley().position().z, jeep().position().z) << "still behind";
  EXPECT_TRUE(engine.errors().empty());
}

TEST_F(Towing, TheJointLetsGoWhileDisabledOrABodyIsAwayAndHoldsAgainWhereTheyStand) {
  joint().setEnabled(false);
  EXPECT_FALSE(joint().holding());
  const Vec3 left = trolley().position();
  driveAndWatchGap(10);
  EXPECT_LT((trolley().position() - left).length(), 0.1f) << "left behind";

  // Enabled again, it keeps the gap they now have rather than pulling them together.
  engine.runSeconds(1);
  joint().setEnabled(true);
  engine->runFrames(1);
  EXPECT_TRUE(joint().holding());
  EXPECT_LT(driveAndWatchGap(10), 0.3f);

  // Either body leaving the world lets go; coming back takes hold again.
  for (GameObject* away : {&trolley(), &jeep()}) {
    SCOPED_TRACE(away->name());
    away->setActive(false);
    EXPECT_FALSE(joint().holding());
    away->setActive(true);
    engine->runFrames(1);
    EXPECT_TRUE(joint().holding());
  }
}

TEST(HingeJointValidation, ImpossibleValuesAreRejectedWithTheFieldNamed) {
  const json body = {{"type", "RigidBody"}};
  struct Case {
    json components;
    const char* expected;
  } cases[] = {
      {{{{"type", "HingeJoint"}}}, "expected a RigidBody on the joint's own object"},
      {{body, {{"type", "HingeJoint"}, {"connectedBody", "Thing"}}},
       "connectedBody: expected another object's body"},
      {{body, {{"type", "HingeJoint"}, {"axis", {0, 0, 0}}}}, "axis: expected a finite direction"},
      // JSON has no NaN; a number too large for a float is how a non-finite value arrives.
      {{body, {{"type", "HingeJoint"}, {"anchor", {0, 1e39, 0}}}}, "anchor: expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components.dump());
    json doc = {{"name", "Bad"}, {"objects", {{{"name", "Thing"}, {"components", c.components}}}}};
    std::string error;
    EXPECT_FALSE(engine::readSceneJson(doc, "bad.json", error).has_value());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("Thing"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace mh
