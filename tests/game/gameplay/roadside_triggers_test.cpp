// The roadside triggers on small physics scenes: the trolley hitch, the coin pick-up, the
// animal that starts walking, and the traffic hold with its release.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "game/gameplay/cat.h"
#include "game/gameplay/cons.h"
#include "game/gameplay/jeep_trigger.h"
#include "game/gameplay/traffic.h"

namespace mh {
namespace {

using nlohmann::json;
using test::component;
using test::object;

// A trigger volume carrying `type`, 6 m wide, 4 m high and 6 m long, at `x` along the road.
json volume(const std::string& name, float x, json trigger,
            std::vector<float> rotation = {0, 0, 0}) {
  json components = {
      {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 4, 6}}, {"center", {0, 2, 0}}}};
  components.push_back(std::move(trigger));
  return {
      {"name", name}, {"position", {x, 0, 0}}, {"rotation", rotation}, {"components", components}};
}

// A small box body that physics moves, with a tag.
json body(const std::string& name, const std::string& tag, float x, bool kinematic = false) {
  return {{"name", name},
          {"tag", tag},
          {"position", {x, 0.5, 30}},
          {"components",
           {{{"type", "RigidBody"}, {"mass", 100}, {"kinematic", kinematic}},
            {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}};
}

// Places the object in the volume (or anywhere) and runs a few frames.
void placeAndRun(test::TestEngine& e, GameObject& o, const Vec3& at, int frames = 3) {
  physics::teleport(o, at, Quat{}, Vec3{});
  e->runFrames(frames);
}

// --- the trolley hitch -----------------------------------------------------------------------

class Hitch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hitch faces along world X, so "2 m along world Z" is not its own forward.
    test::loadObjects(
        engine_, {test::flatGround(),
                  volume("Hitch", 0, {{"type", "JeepTrigger"}, {"trolley", "Trolley"}}, {0, 90, 0}),
                  body("Jeep", "Player", 20), body("Stranger", "Untagged", -20), [] {
                    json t = test::vehicleTemplates()["trolley"];
                    t["name"] = "Trolley";
                    t["position"] = {40, 0, 40};
                    return t;
                  }()});
  }
  JeepTrigger& hitch() { return component<JeepTrigger>(engine_, "Hitch"); }
  GameObject& trolley() { return *hitch().trolley; }

  test::TestEngine engine_;
};

TEST_F(Hitch, AnotherTagLeavesTheTrolleyWhereItIs) {
  placeAndRun(engine_, object(engine_, "Stranger"), {0, 0.5, 0});
  EXPECT_FALSE(hitch().attached());
  EXPECT_EQ(trolley().parent(), nullptr);
  EXPECT_TRUE(trolley().requireComponent<RigidBody>().isKinematic());
}

TEST_F(Hitch, APlayerPutsTheTrolley2mAlongWorldZParentsItAndSimulatesItOnce) {
  placeAndRun(engine_, object(engine_, "Jeep"), {2.5, 0.5, -2}, 1);
  ASSERT_TRUE(hitch().attached());
  const GameObject& h = object(engine_, "Hitch");
  EXPECT_EQ(trolley().parent(), &h);
  EXPECT_NEAR(trolley().position().x, h.position().x, 1e-3);
  EXPECT_NEAR(trolley().position().z, h.position().z + JeepTrigger::kHitchOffset, 1e-3);
  EXPECT_FALSE(trolley().requireComponent<RigidBody>().isKinematic());

  // Once hitched, later contacts leave the trolley alone.
  physics::teleport(trolley(), {10, 0, 10}, Quat{});
  placeAndRun(engine_, object(engine_, "Jeep"), {20, 0.5, 30});
  placeAndRun(engine_, object(engine_, "Jeep"), {2.5, 0.5, -2});
  EXPECT_NEAR(trolley().position().x, 10, 0.05);
  EXPECT_NEAR(trolley().position().z, 10, 0.05);
  EXPECT_TRUE(engine_.errors().empty());
}

// --- the coin pick-up ------------------------------------------------------------------------

class PickUp : public ::testing::Test {
 protected:
  void SetUp() override {
    json pickup = volume("Pickup", 0,
                         {{"type", "cons"},
                          {"Coins", "Pickup/Coin"},
                          {"Particles", "Pickup/Particles"},
                          {"sound", "Pickup/Sound"}});
    pickup["children"] = {
        {{"name", "Coin"}},
        {{"name", "Particles"}, {"active", false}},
        {{"name", "Sound"}, {"components", {{{"type", "AudioSource"}, {"clip", "coin"}}}}}};
    test::loadObjects(
        engine_, {test::flatGround(), pickup, body("Truck", "alid", 20), body("Car", "Car", -20)});
  }
  GameObject& part(const char* name) { return *object(engine_, "Pickup").findChild(name); }

  test::TestEngine engine_;
};

TEST_F(PickUp, OnlyAnAlidBodyCollectsIt) {
  placeAndRun(engine_, object(engine_, "Car"), {0, 0.5, 0});
  EXPECT_TRUE(part("Coin").activeSelf());
  EXPECT_FALSE(part("Particles").activeSelf());
  EXPECT_FALSE(part("Sound").requireComponent<AudioSource>().isPlaying());
}

TEST_F(PickUp, HidesTheCoinFlagsItAt2sAndEndsItselfAt3s) {
  placeAndRun(engine_, object(engine_, "Truck"), {0, 0.5, 0}, 1);
  const double t0 = engine_->time();
  auto& pickup = component<cons>(engine_, "Pickup");
  EXPECT_FALSE(part("Coin").activeSelf());
  EXPECT_TRUE(part("Particles").activeSelf());
  EXPECT_TRUE(part("Sound").requireComponent<AudioSource>().isPlaying());
  EXPECT_FALSE(pickup.Coin);

  engine_.runSeconds(2 - (engine_->time() - t0) + 1.0 / 60);
  EXPECT_TRUE(pickup.Coin);
  EXPECT_TRUE(part("Particles").activeSelf());
  EXPECT_TRUE(object(engine_, "Pickup").activeSelf());
  engine_.runSeconds(1);
  EXPECT_FALSE(part("Particles").activeSelf());
  EXPECT_FALSE(object(engine_, "Pickup").activeSelf());
}

// --- the animal ------------------------------------------------------------------------------

TEST(Animal, ACoinTaggedColliderStartsItWalkingAlongItsPath) {
  test::TestEngine e;
  test::loadObjects(
      e,
      {test::flatGround(),
       volume("Crossing", 0, {{"type", "cat"}, {"cati", {"Dog"}}}),
       {{"name", "Dog"},
        {"position", {0, 0, 20}},
        {"components",
         {{{"type", "Animator"}, {"parameters", {"Walk"}}},
          {{"type", "PathFollower"}, {"enabled", false}, {"speed", 2}, {"waypoints", {"Way"}}}}}},
       {{"name", "Way"}, {"position", {10, 0, 20}}},
       body("Player", "Player", 20),
       body("Coin", "Coin", -20)});
  GameObject& dog = object(e, "Dog");
  placeAndRun(e, object(e, "Player"), {0, 0.5, 0});
  EXPECT_FALSE(dog.requireComponent<Animator>().getBool("Walk")) << "only a \"Coin\" starts it";
  EXPECT_FALSE(dog.requireComponent<PathFollower>().enabled());

  placeAndRun(e, object(e, "Coin"), {0, 0.5, 0});
  EXPECT_TRUE(dog.requireComponent<Animator>().getBool("Walk"));
  EXPECT_TRUE(dog.requireComponent<PathFollower>().enabled());
  e.runSeconds(1);
  EXPECT_GT(dog.position().x, 1) << "it walks towards its waypoint";
  EXPECT_TRUE(e.errors().empty());
}

// --- the traffic hold ------------------------------------------------------------------------

class TrafficHold : public ::testing::Test {
 protected:
  void SetUp() override {
    test::loadObjects(engine_, {test::flatGround(), volume("Hold", 0, {{"type", "TRAFFIC"}}),
                                body("Car", "Car", 20), body("Bike", "Bike", -20)});
  }
  RigidBody& car() { return component<RigidBody>(engine_, "Car"); }

  test::TestEngine engine_;
};

TEST_F(TrafficHold, HoldsACarInsideAndReleasesIt3sAfterItLeft) {
  placeAndRun(engine_, object(engine_, "Bike"), {0, 0.5, 0});
  EXPECT_FALSE(component<RigidBody>(engine_, "Bike").isKinematic()) << "only \"Car\" bodies";

  physics::teleport(object(engine_, "Car"), {0, 0.5, 0}, Quat{}, Vec3{3, 0, 0});
  engine_->runFrames(1);
  EXPECT_TRUE(car().isKinematic());
  placeAndRun(engine_, object(engine_, "Car"), {0, 0.5, 40}, 1);
  const double left = engine_->time();
  engine_.runSeconds(3 - 2.0 / 60);
  EXPECT_TRUE(car().isKinematic()) << "at " << engine_->time() - left;
  engine_->runFrames(3);
  EXPECT_FALSE(car().isKinematic());
}

TEST_F(TrafficHold, ACarBackWithin3sIsReleasedByTheFirstExitThenHeldAgainByTheNextStep) {
  placeAndRun(engine_, object(engine_, "Car"), {0, 0.5, 0});
  placeAndRun(engine_, object(engine_, "Car"), {0, 0.5, 40}, 1);
  const double left = engine_->time();
  engine_.runSeconds(1);
  placeAndRun(engine_, object(engine_, "Car"), {0, 0.5, 0}, 1);
  EXPECT_TRUE(car().isKinematic());

  // Step frame by frame through the end of the first release.
  int releasedFrames = 0;
  while (engine_->time() - left < 3.2) {
    engine_->runFrames(1);
    if (!car().isKinematic()) {
      ++releasedFrames;
      EXPECT_NEAR(engine_->time() - left, 3, 2.0 / 60);
    }
  }
  EXPECT_EQ(releasedFrames, 1) << "released for the rest of one frame, held by the next step";
  EXPECT_TRUE(car().isKinematic());
}

}  // namespace
}  // namespace mh
