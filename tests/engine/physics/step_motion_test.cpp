// What drawing reads between physics steps: the part of a step game time has gone past the
// last one, and where each moved body stood before the last step.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "physics_scene.h"

namespace mh {
namespace {

using nlohmann::json;

std::vector<engine::StepMotion> motions(test::TestEngine& engine) {
  std::vector<engine::StepMotion> out;
  engine->physics().collectStepMotions(out);
  return out;
}

TEST(StepMotions, AFallingBodyStoodHigherBeforeTheLastStepAndAPlacedOneHasNoMotion) {
  test::TestEngine engine;
  test::loadObjects(engine,
                    {{{"name", "Crate"},
                      {"position", {0, 10, 0}},
                      {"components", {{{"type", "RigidBody"}}, {{"type", "BoxCollider"}}}}}});
  GameObject& crate = test::object(engine, "Crate");
  engine->runFrames(30);
  const Vec3 before = crate.position();
  engine->runFrame();
  auto moved = motions(engine);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].object, &crate);
  EXPECT_EQ(moved[0].fromPosition, before) << "the pose before the last step, exactly";
  EXPECT_GT(moved[0].fromPosition.y, crate.position().y);

  crate.setPosition({5, 10, 0});
  EXPECT_TRUE(motions(engine).empty()) << "moved by game code since: drawn where it is";
  engine->runFrame();
  moved = motions(engine);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].fromPosition, (Vec3{5, 10, 0})) << "a jump is not drawn as motion";
}

TEST(StepMotions, TheFractionIsThePartOfAStepPastTheLastOne) {
  test::TestEngine engine;
  engine->runFrame();
  EXPECT_NEAR(engine->fixedStepFraction(), 0.0, 1e-6) << "a frame of one step leaves nothing over";
  engine->runFrame(1.0 / 120);
  EXPECT_NEAR(engine->fixedStepFraction(), 0.5, 1e-6);
  engine->runFrame(1.0 / 240);
  EXPECT_NEAR(engine->fixedStepFraction(), 0.75, 1e-6);
  engine->runFrame(1.0 / 120);
  EXPECT_NEAR(engine->fixedStepFraction(), 0.25, 1e-6) << "a step ran and a quarter is over";
}

}  // namespace
}  // namespace mh
