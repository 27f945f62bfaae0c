// Path followers (animals on their paths) and keyframed motion (cut-scene objects).
#include "engine/physics/path_follower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/keyframe_animation.h"
#include "physics_scene.h"

namespace mh {
namespace {

using nlohmann::json;
using test::object;

// Moves objects along waypoints and through keyframes, and checks where they stand after a known
// time. The path tests load a cat and its waypoints, run the engine for some seconds and compare
// the place with speed times time; switching the follower on and off shows that it pauses and
// resumes. The keyframe test plays one holding and one looping copy of the same motion side by
// side. A waypoint is a bare object with a name and a position, which the follower refers to by
// that name.
json point(const std::string& name, Vec3 at) {
  return {{"name", name}, {"position", {at.x, at.y, at.z}}};
}

class PathTest : public ::testing::Test {
 protected:
  // A cat at the origin with a path of three waypoints: 4 m along +x, then 3 m along +z,
  // then 4 m back along -x: 11 m at 2 m/s.
  void load(bool loop, bool enabled) {
    // The cat has no position of its own and so starts at the origin, which is not a waypoint: a
    // looping path goes from P2 straight to P0, a leg of 5 m.
    test::loadObjects(engine, {point("P0", {4, 0, 0}),
                               point("P1", {4, 0, 3}),
                               point("P2", {0, 0, 3}),
                               {{"name", "Cat"},
                                {"components",
                                 {{{"type", "PathFollower"},
                                   {"enabled", enabled},
                                   {"waypoints", {"P0", "P1", "P2"}},
                                   {"speed", 2},
                                   {"loop", loop},
                                   {"turnSpeed", 0}}}}}});
  }
  GameObject& cat() { return object(engine, "Cat"); }
  PathFollower& follower() { return test::component<PathFollower>(engine, "Cat"); }
  test::TestEngine engine;
};

TEST_F(PathTest, MovesOnlyWhileEnabledAndStopsAtTheLastWaypoint) {
  load(false, false);
  engine.runSeconds(1);
  EXPECT_EQ(cat().position(), (Vec3{}));

  // The second spent disabled does not count: one second from here the cat is 2 m along, not 4.
  follower().setEnabled(true);
  engine.runSeconds(1);
  EXPECT_NEAR(cat().position().x, 2, 1e-3);
  EXPECT_NEAR(cat().forward().x, 1, 1e-3) << "facing its way along +x";
  // 2.5 s is 5 m: the remaining 2 m to P0 and the 3 m to P1, so the cat is switched off just as it
  // arrives there.
  engine.runSeconds(2.5);  // 7 m: on the second leg, 1 m before P2's leg... 4 + 3 = 7
  EXPECT_NEAR(cat().position().x, 4, 1e-3);
  EXPECT_NEAR(cat().position().z, 3, 1e-3);

  follower().setEnabled(false);  // stops where it is
  engine.runSeconds(2);
  EXPECT_NEAR(cat().position().z, 3, 1e-3);

  // The follower carries on towards P2 from where it stopped; it does not begin again at P0.
  follower().setEnabled(true);
  engine.runSeconds(1);
  EXPECT_NEAR(cat().position().x, 2, 1e-3);
  EXPECT_NEAR(cat().forward().x, -1, 1e-3) << "facing back along -x";
  // Only 2 m are left but there is time for 6, so this also shows that the cat does not overshoot
  // the end.
  engine.runSeconds(3);
  EXPECT_TRUE(follower().finished());
  EXPECT_NEAR(cat().position().x, 0, 1e-4);
  EXPECT_NEAR(cat().position().z, 3, 1e-4);
}

TEST_F(PathTest, ALoopingPathGoesOnToTheFirstWaypoint) {
  load(true, true);
  engine.runSeconds(5.5 + 2);  // 11 m to P2, then 4 m of the 5 m back to P0
  EXPECT_FALSE(follower().finished());
  EXPECT_EQ(follower().nextWaypoint(), 0);
  // 4 m of a 5 m leg is 0.8 of the way from (0, 0, 3) to (4, 0, 0), which gives x = 3.2 and z =
  // 0.6.
  EXPECT_NEAR(cat().position().x, 0.8f * 4, 1e-2);
  EXPECT_NEAR(cat().position().z, 3 - 0.8f * 3, 1e-2);
}

TEST_F(PathTest, AnEmptyWaypointIsLoggedOnceAndTheObjectStops) {
  load(false, true);
  engine.runSeconds(1);
  // The cat is then at x = 2, on its way to P0. It still finishes that leg in one second and meets
  // the empty reference only afterwards; the three seconds left would show up an error logged in
  // every frame.
  GameObject::destroy(object(engine, "P1"));
  engine.runSeconds(4);
  EXPECT_NEAR(cat().position().x, 4, 1e-3) << "stopped at the last good waypoint";
  EXPECT_NEAR(cat().position().z, 0, 1e-3);
  EXPECT_EQ(engine.errors().size(), 1u) << ::testing::PrintToString(engine.errors());
  EXPECT_TRUE(engine.loggedError("waypoints[1] is an empty reference"));
}

TEST(KeyframeAnimation, PlaysWhileActiveRestartsOnActivationAndHoldsOrLoops) {
  test::TestEngine engine;
  auto shot = [](const std::string& name, bool loop) {
    return json{{"name", name},
                {"active", false},
                {"components",
                 {{{"type", "KeyframeAnimation"},
                   {"times", {0, 1, 3}},
                   {"positions", {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}}},
                   {"rotations", {{0, 0, 0}, {0, 90, 0}, {0, 90, 0}}},
                   {"loop", loop}}}}};
  };
  test::loadObjects(engine, {shot("Held", false), shot("Looped", true)});
  GameObject& held = object(engine, "Held");
  GameObject& looped = object(engine, "Looped");
  engine.runSeconds(1);
  EXPECT_EQ(held.position(), (Vec3{}));

  held.setActive(true);
  looped.setActive(true);
  // Half of the first segment: x is 5 of 10 and the turn 45 of 90 degrees.
  engine.runSeconds(0.5);
  EXPECT_NEAR(held.position().x, 5, 1e-3);
  EXPECT_NEAR(held.rotation().toEuler().y, 45, 0.1);
  engine.runSeconds(1.5);  // 2 s: half way up the second segment
  EXPECT_NEAR(held.position().y, 2, 1e-3);
  // The motion lasts 3 s. At 4 s the held copy stays on its last keyframe, while the looped one
  // has wrapped to 4 - 3 = 1 s, the time of the middle keyframe.
  engine.runSeconds(2);  // 4 s
  EXPECT_TRUE(test::component<KeyframeAnimation>(engine, "Held").finished());
  EXPECT_EQ(held.position(), (Vec3{10, 4, 0})) << "holds its last keyframe";
  EXPECT_NEAR(looped.position().x, 10, 1e-3) << "looped round to 1 s";
  EXPECT_NEAR(looped.position().y, 0, 1e-3);

  // Switched off and on again, it plays from the start.
  held.setActive(false);
  held.setActive(true);
  // Checked before any frame has run, so the activation itself must put the object back on its
  // first keyframe.
  EXPECT_EQ(held.position(), (Vec3{}));
  engine.runSeconds(0.5);
  EXPECT_NEAR(held.position().x, 5, 1e-3);
}

}  // namespace
}  // namespace mh
