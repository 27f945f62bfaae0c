// The character on foot: gravity, staying on the terrain, walking and turning, trigger
// volumes, the walk animation, placing, and the on-foot camera.
#include "engine/physics/character_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/describe.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/animator.h"
#include "engine/render/character_camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "physics_scene.h"

namespace mh {
namespace {

using nlohmann::json;
using test::object;

// Counts the trigger entries and exits its object hears.
class DoorProbe final : public Component {
 public:
  // Nothing needs listing here: the trigger handlers are virtual overrides, and the scenes set no
  // fields on this component.
  static void describe(Describe<DoorProbe>&) {}
  void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }
  void onTriggerExit(Collider&) override { ++exits; }
  std::vector<std::string> entered;
  int exits = 0;
};
// Registers the type under the name that the scene JSON below uses; it has to exist before SetUp
// loads a scene.
const test::TestType<DoorProbe> kDoorProbeType("DoorProbe");

class CharacterTest : public ::testing::Test {
 protected:
  // Builds the same scene for each test: hilly ground, a man dropped from 6 m who faces +z, and a
  // trigger volume straight ahead of him. The man's visible body is a child object, so a test can
  // hide it without touching the controller on the parent.
  void SetUp() override {
    json hills = {{"name", "Ground"},
                  {"components",
                   {{{"type", "TerrainCollider"},
                     {"size", {200, 200}},
                     {"resolution", 65},
                     {"hillHeight", 2},
                     {"hillSize", 25},
                     {"seed", 3}}}}};
    json man = {{"name", "Man"},
                {"position", {0, 6, 0}},
                {"components", {{{"type", "CharacterController"}}, {{"type", "DoorProbe"}}}},
                {"children",
                 {{{"name", "Body"},
                   {"components",
                    {{{"type", "SkinnedMeshRenderer"}, {"mesh", "capsule"}},
                     {{"type", "Animator"}, {"parameters", {"Walk"}}}}}}}}};
    // The box is 40 m tall and centred at height 0, so it reaches from -20 to 20 and the man meets
    // it whatever the height of the hills there. Being 2 m deep around z = 8, it spans z from 7 to
    // 9.
    json door = {{"name", "Door"},
                 {"tag", "Car"},
                 {"position", {0, 0, 8}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"size", {3, 40, 2}}, {"isTrigger", true}},
                   {{"type", "DoorProbe"}}}}};
    test::loadObjects(engine, {hills, man, door});
  }
  // Samples the terrain below the man's present x and z, so the answer follows him as he walks.
  float groundUnderMan() {
    const Vec3 p = object(engine, "Man").position();
    return test::component<TerrainCollider>(engine, "Ground").heightAt(p.x, p.z);
  }
  CharacterController& man() { return test::component<CharacterController>(engine, "Man"); }
  test::TestEngine engine;
};

TEST_F(CharacterTest, FallsOntoTheTerrainAndStaysOnItWhileWalking) {
  engine.runSeconds(3);
  EXPECT_TRUE(man().onGround());
  EXPECT_NEAR(object(engine, "Man").position().y, groundUnderMan(), 0.1f);

  // Held input lasts until it is changed or released, so this one call keeps him walking through
  // all ten seconds of the loop.
  man().holdMove(1, 0.3f);  // a wide circle over the hills
  for (int i = 0; i < 10; ++i) {
    engine.runSeconds(1);
    // The tolerance is wider than for standing still, since the ground rises and falls under him
    // between steps.
    EXPECT_NEAR(object(engine, "Man").position().y, groundUnderMan(), 0.25f)
        << "after " << i + 1 << " s";
  }
  EXPECT_TRUE(engine.errors().empty());
}

TEST_F(CharacterTest, WalksIntoATriggerVolumeAndTheWalkAnimationFollows) {
  // Lets him land first, so that the walk flag is read at rest and the distance walked counts from
  // z = 0.
  engine.runSeconds(2);
  const auto& animator = test::component<Animator>(engine, "Man/Body");
  EXPECT_FALSE(animator.getBool("Walk"));
  man().holdMove(1, 0);
  engine.runSeconds(0.5);
  EXPECT_TRUE(man().isWalking());
  EXPECT_TRUE(animator.getBool("Walk"));
  engine.runSeconds(5.5);  // 1.8 m/s: through the door 7 to 9 m ahead and out
  const auto& manHeard = test::component<DoorProbe>(engine, "Man");
  const auto& doorHeard = test::component<DoorProbe>(engine, "Door");
  // Comparing whole lists also fails on a second entry, which a mere search for the name would
  // miss.
  ASSERT_EQ(manHeard.entered, std::vector<std::string>{"Door"});
  EXPECT_EQ(doorHeard.entered, std::vector<std::string>{"Man"});
  EXPECT_EQ(doorHeard.exits, 1) << "and out the other side";
  // 0.5 s and 5.5 s of walking at 1.8 m/s make 10.8 m.
  EXPECT_NEAR(object(engine, "Man").position().z, 10.8f, 0.5f);

  man().releaseMove();
  engine.runSeconds(0.5);
  EXPECT_FALSE(animator.getBool("Walk"));
  // Taken half a second after the release, so the check that follows measures drift and not the
  // last of the walk.
  const float z = object(engine, "Man").position().z;
  engine.runSeconds(1);
  EXPECT_NEAR(object(engine, "Man").position().z, z, 0.01f) << "stops where it is";
}

TEST_F(CharacterTest, TurnsAndWalksTheWayItFaces) {
  engine.runSeconds(2);
  man().holdMove(0, 1);  // turn right on the spot at 150 degrees/s
  // 0.6 s at 150 degrees/s is a quarter turn, which takes his facing from +z to +x.
  engine.runSeconds(0.6);
  EXPECT_NEAR(object(engine, "Man").rotation().toEuler().y, 90, 1);
  EXPECT_FALSE(man().isWalking());
  const Vec3 from = object(engine, "Man").position();
  man().holdMove(1, 0);
  // 2 s at 1.8 m/s is 3.6 m, expected along x alone.
  engine.runSeconds(2);
  const Vec3 moved = object(engine, "Man").position() - from;
  EXPECT_NEAR(moved.x, 3.6f, 0.3f) << "along +x, its new facing";
  EXPECT_NEAR(moved.z, 0, 0.1f);
}

TEST_F(CharacterTest, PlacedByGameCodeItStandsThereAndHidingTheBodyLeavesItInPlay) {
  engine.runSeconds(2);
  physics::teleport(object(engine, "Man"), {40, 10, -30}, Quat::fromEuler({0, 180, 0}));
  engine.runSeconds(2);
  // He was put down at height 10 and has had time to drop; x and z must hold to a centimetre, so
  // he may not slide on the slope.
  EXPECT_NEAR(object(engine, "Man").position().x, 40, 0.01f);
  EXPECT_NEAR(object(engine, "Man").position().z, -30, 0.01f);
  EXPECT_NEAR(object(engine, "Man").position().y, groundUnderMan(), 0.1f);

  // Getting into a vehicle hides the body only; the character still meets trigger volumes.
  test::component<SkinnedMeshRenderer>(engine, "Man/Body").setEnabled(false);
  // Puts him in the middle of the door volume without walking there: being placed inside counts as
  // an entry, and only one is expected.
  object(engine, "Man").setPosition({0, 4, 8});
  engine.runSeconds(1);
  EXPECT_EQ(test::component<DoorProbe>(engine, "Door").entered, std::vector<std::string>{"Man"});
}

TEST_F(CharacterTest, TheOnFootCameraFollowsFromBehind) {
  GameObject& cam = engine->createObject("ManCamera");
  // Inactive while it is set up, so the camera has its target before it first becomes active.
  cam.setActive(false);
  auto& follow = cam.addComponent<CharacterCamera>();
  follow.target = &object(engine, "Man");
  cam.setActive(true);
  man().holdMove(1, 0);
  engine.runSeconds(3);
  const Vec3 toMan = object(engine, "Man").position() - cam.position();
  EXPECT_GT(toMan.z, 2.5f) << "behind it";
  EXPECT_LT(toMan.z, 5.0f);
  // A z of 0.8 allows the view to be up to about 37 degrees off +z, which leaves room for looking
  // down at him.
  EXPECT_GT(cam.forward().z, 0.8f) << "looking its way";
}

}  // namespace
}  // namespace mh
