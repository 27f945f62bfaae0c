// The physics world: triggers, collisions, drag, kinematic bodies, repeatability, and the
// scene validator's view of physics values.
#include "engine/physics/internal/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/internal/engine.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/internal/scene_loader.h"
#include "physics_scene.h"

namespace mh {
namespace {

using nlohmann::json;
using test::object;

// Writes down every physics event its object hears, with the frame it came in, and starts a
// delayed sequence for each entry (as the game's trigger handlers do).
class PhysicsProbe final : public Component {
 public:
  // No fields are registered, as the scenes give the probe only its type; its handlers are virtual
  // overrides and need no listing.
  static void describe(Describe<PhysicsProbe>&) {}
  struct Heard {
    std::string what;   // enter, stay, exit, hit
    std::string other;  // the other collider's object
    // The frame count while the handler ran, which lets a test compare the order and number of
    // events across steps.
    long long frame;
  };
  // Passes a handle into the sequence, because the collider may be gone by the time the sequence
  // resumes in a later frame.
  void onTriggerEnter(Collider& other) override {
    note("enter", other);
    startSequence(afterEntry(Handle<Collider>(&other)));
  }
  void onTriggerStay(Collider& other) override { note("stay", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void onCollisionEnter(Collider& other) override { note("hit", other); }

  [[nodiscard]] int count(const std::string& what) const {
    int n = 0;
    for (const auto& h : heard) n += h.what == what ? 1 : 0;
    return n;
  }
  std::vector<Heard> heard;
  int sequencesRun = 0;

 private:
  void note(const char* what, Collider& other) {
    heard.push_back({what, other.gameObject().name(), time::frameCount()});
  }
  // The handle is taken by value and so lives in the coroutine itself across the wait. An entry
  // whose collider has died by then is not counted, so sequencesRun can be lower than the number
  // of entries.
  Sequence afterEntry(Handle<Collider> other) {
    co_await nextFrame();
    if (other) ++sequencesRun;
  }
};
const test::TestType<PhysicsProbe> kPhysicsProbeType("PhysicsProbe");

// Makes an object with a box collider and a probe, so each box made here records what it hears.
// Further components, such as a body, go in extra as a JSON array and are appended after those
// two.
json box(const std::string& name, Vec3 at, Vec3 size, bool trigger, json extra = json::array()) {
  json components = {
      {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}},
      {{"type", "PhysicsProbe"}}};
  for (const auto& c : extra) components.push_back(c);
  return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

// The keys in extra replace the defaults: body({{"mass", 500}}) gives 500 kg in place of 10, and
// other keys are added beside it.
json body(json extra = json::object()) {
  json b = {{"type", "RigidBody"}, {"mass", 10}};
  b.update(extra);
  return b;
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  test::TestEngine engine;
  PhysicsProbe& probe(const std::string& path) {
    return test::component<PhysicsProbe>(engine, path);
  }
};

// The Bullet body of a component in play.
const btRigidBody& bulletBody(test::TestEngine& e, const RigidBody& rb) {
  // Bullet knows nothing of components, so the search goes by the state each body's user pointer
  // leads to. The type and null checks come before the pointer is followed, and their order
  // matters. Look the body up afresh after a component is switched off and on, rather than keeping
  // the reference.
  const auto& objects = e->physics().bullet().getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const auto* b = static_cast<const engine::BodyState*>(objects[i]->getUserPointer());
    if (objects[i]->getInternalType() == btCollisionObject::CO_RIGID_BODY && b &&
        b->component == &rb)
      return *btRigidBody::upcast(objects[i]);
  }
  throw std::runtime_error("the body is not in the physics world");
}

// Writes a float field as a tool does, through reflection, past the component's setters.
void writeField(Component& c, const char* type, const char* field, float value) {
  *static_cast<float*>(Registry::get().find(type)->field(field)->write(c, 0)) = value;
}

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The zone spans heights 4 to 6 and the crate is 1 m tall, so they overlap while the crate's
// centre falls from about 6.5 to 3.5. Both objects carry a probe, and both must hear the same
// course of events.
TEST_F(PhysicsWorldTest, BodyFallingThroughATriggerGetsOneEntryAStayPerStepAndOneExit) {
  test::loadObjects(engine, {box("Zone", {0, 5, 0}, {4, 2, 4}, true),
                             box("Crate", {0, 10, 0}, {1, 1, 1}, false, {body()})});
  engine->runFrames(180);

  for (const char* side : {"Zone", "Crate"}) {
    const PhysicsProbe& p = probe(side);
    SCOPED_TRACE(side);
    ASSERT_EQ(p.count("enter"), 1);
    ASSERT_EQ(p.count("exit"), 1);
    long long entered = 0, left = 0;
    std::vector<long long> stays;
    for (const auto& h : p.heard) {
      EXPECT_EQ(h.other, std::string(side) == "Zone" ? "Crate" : "Zone");
      if (h.what == "enter") entered = h.frame;
      if (h.what == "exit") left = h.frame;
      if (h.what == "stay") stays.push_back(h.frame);
    }
    // A stay in every step of the overlap, the step of the entry included, none after.
    ASSERT_FALSE(stays.empty());
    EXPECT_EQ(stays.front(), entered);
    EXPECT_EQ(stays.back(), left - 1);
    // Entry in frame 51 and exit in frame 70, for example, would need stays in frames 51 to 69,
    // which is 70 - 51 = 19 of them. Together with the first and last stay this leaves no room for
    // a gap unless some frame reported twice.
    EXPECT_EQ(static_cast<long long>(stays.size()), left - entered);
    // Passing through a trigger is not a solid contact, so no collision entry may be heard.
    EXPECT_EQ(p.count("hit"), 0);
  }
  // Each entry started its own sequence, which ran a frame later with the collider alive.
  EXPECT_EQ(probe("Zone").sequencesRun, 1);
  EXPECT_EQ(probe("Crate").sequencesRun, 1);
  EXPECT_TRUE(engine.errors().empty());
}

TEST_F(PhysicsWorldTest, DisabledColliderStopsReportingAndReportsAnewWhenEnabled) {
  // A kinematic crate rests inside the trigger: the overlap lasts until something changes.
  test::loadObjects(engine,
                    {box("Zone", {0, 0, 0}, {4, 4, 4}, true),
                     box("Crate", {0, 0, 0}, {1, 1, 1}, false, {body({{"kinematic", true}})})});
  engine->runFrames(5);
  PhysicsProbe& zone = probe("Zone");
  ASSERT_EQ(zone.count("enter"), 1);
  // Five stays in five frames: the step that reports the entry reports a stay as well.
  ASSERT_EQ(zone.count("stay"), 5);

  test::component<BoxCollider>(engine, "Zone").setEnabled(false);
  zone.heard.clear();
  engine->runFrames(10);
  EXPECT_TRUE(zone.heard.empty()) << "a disabled collider reports nothing, not even an exit";
  // The pair is forgotten, not merely silenced, which is why enabling the collider again brings a
  // new entry.
  EXPECT_EQ(engine->physics().overlapCount(), 0u);

  test::component<BoxCollider>(engine, "Zone").setEnabled(true);
  engine->runFrames(2);
  // The list was cleared while the collider was off, so this entry and the two stays all come from
  // the two frames just run.
  EXPECT_EQ(zone.count("enter"), 1);
  EXPECT_EQ(zone.count("stay"), 2);

  // An inactive object takes no part either.
  object(engine, "Crate").setActive(false);
  zone.heard.clear();
  engine->runFrames(3);
  EXPECT_TRUE(zone.heard.empty());
}

TEST_F(PhysicsWorldTest, EachColliderOfABodyEntersOnItsOwnAndTheBodyHearsItsParts) {
  // Two boxes below one body (as two colliders of a vehicle) fall into one trigger.
  json crate = {
      {"name", "Crate"},
      {"position", {0, 10, 0}},
      {"components", {body(), {{"type", "PhysicsProbe"}}}},
      {"children",
       {box("Left", {-1, 0, 0}, {1, 1, 1}, false), box("Right", {1, 0, 0}, {1, 1, 1}, false)}}};
  // The zone is 6 m wide, so both boxes, 1 m to either side of the middle, fall through it. The
  // crate itself has a body and a probe but no collider; what it hears comes from its children.
  test::loadObjects(engine, {box("Zone", {0, 4, 0}, {6, 2, 6}, true), crate});
  engine->runFrames(120);
  const PhysicsProbe& zone = probe("Zone");
  EXPECT_EQ(zone.count("enter"), 2);
  EXPECT_EQ(zone.count("exit"), 2);
  // The body's object hears what its parts meet; each part hears its own.
  EXPECT_EQ(probe("Crate").count("enter"), 2);
  EXPECT_EQ(probe("Crate/Left").count("enter"), 1);
  EXPECT_EQ(probe("Crate/Right").count("enter"), 1);
}

TEST_F(PhysicsWorldTest, SolidContactReportsOneCollisionEntry) {
  test::loadObjects(engine, {box("Floor", {0, 0, 0}, {20, 1, 20}, false),
                             box("Crate", {0, 3, 0}, {1, 1, 1}, false, {body()})});
  engine->runFrames(120);  // falls, lands and rests
  // The crate touches the floor for many frames, yet the contact counts once, when it begins.
  EXPECT_EQ(probe("Floor").count("hit"), 1);
  EXPECT_EQ(probe("Crate").count("hit"), 1);
  // The floor's top is at 0.5 and half the crate is 0.5, so its centre rests at 1.0.
  EXPECT_NEAR(object(engine, "Crate").position().y, 1.0, 0.05);
}

TEST_F(PhysicsWorldTest, KinematicBodyStaysPutUnderGravityAndContactsAndFollowsItsObject) {
  // The crate weighs 500 kg against the shelf's 10, so a shelf that gave way at all to contacts
  // would show it.
  test::loadObjects(engine,
                    {box("Shelf", {0, 5, 0}, {3, 0.5f, 3}, false, {body({{"kinematic", true}})}),
                     box("Crate", {0, 8, 0}, {1, 1, 1}, false, {body({{"mass", 500}})})});
  GameObject& shelf = object(engine, "Shelf");
  engine->runFrames(180);
  EXPECT_EQ(shelf.position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(test::component<RigidBody>(engine, "Shelf").velocity(), (Vec3{}));
  // The shelf's top is at 5 + 0.25 and the crate's centre 0.5 above it. After the move down by 1 m
  // the same sum gives 4.75.
  EXPECT_NEAR(object(engine, "Crate").position().y, 5.75, 0.05) << "the crate rests on it";

  // Moved by game code, it stays exactly where it is put.
  shelf.setPosition({0, 4, 0});
  engine->runFrames(60);
  EXPECT_EQ(shelf.position(), (Vec3{0, 4, 0}));
  EXPECT_NEAR(object(engine, "Crate").position().y, 4.75, 0.05);

  // Made physical again, it falls from rest.
  test::component<RigidBody>(engine, "Shelf").setKinematic(false);
  // Half a second of free fall from rest is about 1.2 m under earth gravity, enough to bring the
  // shelf from 4 to below 3.
  engine->runFrames(30);
  EXPECT_LT(shelf.position().y, 3.0f);
}

TEST_F(PhysicsWorldTest, EveryDragValueSlowsABodyByItsOwnFactor) {
  // The values must rise, since the loop below expects each crate to be slower than the one before
  // it, and their number must match the count of 6 in the loops.
  const float drags[] = {0.01f, 0.1f, 2, 10, 25, 60};
  std::vector<json> objects;
  for (int i = 0; i < 6; ++i)
    objects.push_back(box("Crate" + std::to_string(i), {i * 5.0f, 0, 0}, {1, 1, 1}, false,
                          {body({{"drag", drags[i]}, {"useGravity", false}})}));
  test::loadObjects(engine, objects);
  // The speeds are set after loading and before the first step, so the drag acts for exactly the
  // 30 steps that follow. The crates stand 5 m apart in x and move along z, so they do not touch.
  for (int i = 0; i < 6; ++i)
    test::component<RigidBody>(engine, "Crate" + std::to_string(i)).setVelocity({0, 0, 10});

  const int steps = 30;
  engine->runFrames(steps);
  // Above the starting speed of 10, so the first crate passes the comparison with its predecessor.
  float previous = 11;
  for (int i = 0; i < 6; ++i) {
    // Each step of 1/60 s divides the speed by 1 + drag/60. Drag 2 leaves about 3.74 of 10 after
    // 30 steps; drag 60 halves the speed in every step and still leaves a tiny one above zero,
    // where a factor of 1 - drag/60 would give exactly zero.
    const float expected = 10 * std::pow(1 / (1 + drags[i] / 60), static_cast<float>(steps));
    const float v = test::component<RigidBody>(engine, "Crate" + std::to_string(i)).velocity().z;
    // The tolerance is relative because the speeds run from about 9.95 down to about 1e-8; a fixed
    // one would accept anything for the last crates.
    EXPECT_NEAR(v, expected, expected * 1e-4) << "drag " << drags[i];
    EXPECT_LT(v, previous) << "drag " << drags[i] << " slows more than the one before";
    previous = v;
  }
}

TEST_F(PhysicsWorldTest, TeleportMovesTheBodyAtOnceWithTheGivenVelocity) {
  test::loadObjects(engine,
                    {box("Crate", {0, 0, 0}, {1, 1, 1}, false, {body({{"useGravity", false}})})});
  ASSERT_TRUE(engine.errors().empty()) << ::testing::PrintToString(engine.errors());
  engine->runFrame();
  GameObject& crate = object(engine, "Crate");
  physics::teleport(crate, {10, 2, 3}, Quat::fromEuler({0, 90, 0}), Vec3{1, 0, 0});
  auto& rb = test::component<RigidBody>(engine, "Crate");
  // Read before a frame has run: the new velocity must show at once, not after the next step.
  EXPECT_EQ(rb.velocity(), (Vec3{1, 0, 0}));
  engine->runFrame();
  // One step at 1 m/s adds 1/60 m to the place it was sent to.
  EXPECT_NEAR(crate.position().x, 10 + 1.0 / 60, 1e-4);
  EXPECT_NEAR(crate.position().y, 2, 1e-4);
  EXPECT_NEAR(crate.rotation().toEuler().y, 90, 1e-2);

  // Placing the object itself (as game code does) moves the body too, keeping its velocity.
  crate.setPosition({-5, 0, 0});
  engine->runFrame();
  EXPECT_NEAR(crate.position().x, -5 + 1.0 / 60, 1e-4);
}

TEST_F(PhysicsWorldTest, AFaultInOneHandlerLeavesTheOtherHandlersRunning) {
  struct Thrower final : Component {
    void onTriggerEnter(Collider&) override {
      throw SceneFault("field cubes: slot 12 outside an array of 3");
    }
  };
  test::loadObjects(engine,
                    {box("Zone", {0, 0, 0}, {4, 4, 4}, true),
                     box("Crate", {0, 0, 0}, {1, 1, 1}, false, {body({{"kinematic", true}})})});
  // Attached by hand after loading, so the type needs no registration, and before the first frame,
  // so it hears the first entry.
  object(engine, "Zone").attach(std::make_unique<Thrower>());
  engine->runFrames(3);
  EXPECT_EQ(probe("Zone").count("enter"), 1);
  EXPECT_EQ(probe("Crate").count("enter"), 1);
  EXPECT_TRUE(engine.loggedError("slot 12 outside")) << ::testing::PrintToString(engine.errors());
}

TEST_F(PhysicsWorldTest, BodyWithoutColliderIsAFaultOfTheSceneNotACrash) {
  // The body starts above the zone and falls through it, so it would set the trigger off if it had
  // any shape.
  test::loadObjects(engine, {box("Zone", {0, -5, 0}, {4, 4, 4}, true),
                             {{"name", "Ghost"}, {"components", {body()}}}});
  engine->runFrames(90);
  EXPECT_TRUE(engine.loggedError("RigidBody on Ghost: no collider"));
  EXPECT_LT(object(engine, "Ghost").position().y, -5.0f) << "it still falls";
  EXPECT_EQ(probe("Zone").count("enter"), 0) << "and sets off nothing";
}

TEST(PhysicsRepeatability, TheSameRunTwiceGivesTheSamePositions) {
  // Each run has its own engine, gone before the next run begins. The result is a flat list of
  // seven numbers per object, three for its place and four for its turn, in the order the engine
  // visits the objects.
  auto run = [] {
    test::TestEngine e;
    std::vector<json> objects = {
        test::flatGround(), {{"name", "Car"}, {"template", "jeep"}, {"position", {0, 0.2, 0}}}};
    for (int i = 0; i < 8; ++i)
      objects.push_back(box("Crate" + std::to_string(i), {0.3f * i, 3.0f + 1.2f * i, 8}, {1, 1, 1},
                            false, {body()}));
    test::loadObjects(e, objects);
    // The jeep drives and steers near a leaning column of falling crates, so the run includes
    // wheels, contacts and stacking, where a change in the order of the work would soon show in
    // the numbers.
    test::component<VehicleController>(e, "Car").holdInputs({1, 0, 0.4f});
    e->runFrames(240);
    std::vector<float> out;
    e->forEachObject([&](GameObject& o) {
      const Vec3 p = o.position();
      const Quat q = o.rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    });
    return out;
  };
  const auto first = run();
  // An exact comparison with no tolerance: a difference in the last bit of one number fails it.
  EXPECT_EQ(first, run());
}

// Each case puts one bad component on an object called Thing. The reader must return no scene, and
// its message must contain both the expected text and the object's name, so that a designer can
// find the value.
TEST(PhysicsValidation, ImpossibleDesignerValuesAreRejectedWithTheFieldNamed) {
  struct Case {
    json component;
    const char* expected;
  } cases[] = {
      {{{"type", "RigidBody"}, {"mass", -1}}, "mass: expected above 0 and at most 1000000 kg"},
      {{{"type", "RigidBody"}, {"mass", 0}}, "mass: expected above 0 and at most 1000000 kg"},
      {{{"type", "RigidBody"}, {"mass", 2e6}}, "mass: expected above 0 and at most 1000000 kg"},
      {{{"type", "RigidBody"}, {"drag", -0.5}}, "drag: expected 0 or more"},
      {{{"type", "BoxCollider"}, {"size", {0, 1, 1}}}, "size: expected each"},
      {{{"type", "BoxCollider"}, {"size", {1, -2, 1}}}, "size: expected each"},
      {{{"type", "CapsuleCollider"}, {"radius", 0}}, "radius: expected above 0"},
      {{{"type", "TerrainCollider"}, {"resolution", 1}}, "resolution: expected 2 to 1025"},
      {{{"type", "TerrainCollider"}, {"pads", {{0, 0, 0}}}}, "pads[0]: expected a radius"},
      {{{"type", "VehicleWheel"}, {"radius", 0}}, "radius: expected above 0"},
      {{{"type", "VehicleController"}, {"maxSpeed", -10}}, "maxSpeed: expected 0 km/h or more"},
      {{{"type", "CharacterController"}, {"radius", 0.5}, {"height", 0.6}},
       "height: expected at least twice"},
      {{{"type", "PathFollower"}, {"speed", -1}}, "speed: expected 0 m/s or more"},
      {{{"type", "KeyframeAnimation"},
        {"times", {0, 2, 1}},
        {"positions", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}},
       "times[2]: expected later"},
      {{{"type", "KeyframeAnimation"}, {"times", {0, 1}}, {"positions", {{0, 0, 0}}}},
       "positions: expected one per time"},
      // JSON has no NaN; a number too large for a float is how a non-finite value arrives.
      {{{"type", "RigidBody"}, {"mass", 1e39}}, "mass: expected above 0 and at most 1000000 kg"},
      {{{"type", "BoxCollider"}, {"size", {1, 1e39, 1}}}, "size: expected a list of 3 numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component.dump());
    json doc = {{"name", "Bad"}, {"objects", {{{"name", "Thing"}, {"components", {c.component}}}}}};
    std::string error;
    EXPECT_FALSE(engine::readSceneJson(doc, "bad.json", error).has_value());
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("Thing"), std::string::npos) << error;
  }
}

TEST_F(PhysicsWorldTest, BadValuesFromGameCodeAreLoggedAndChangeNothing) {
  test::loadObjects(engine, {box("Crate", {0, 0, 0}, {1, 1, 1}, false, {body({{"drag", 2}})})});
  auto& rb = test::component<RigidBody>(engine, "Crate");
  rb.setDrag(-3);
  // NaN compares false with everything, so a check written as "less than 0" would let it through;
  // this case needs its own line.
  rb.setDrag(std::nanf(""));
  EXPECT_EQ(rb.drag(), 2);
  rb.setVelocity({std::nanf(""), 0, 0});
  // No frame has run since loading, so gravity has not acted and the velocity is still exactly
  // zero.
  EXPECT_EQ(rb.velocity(), (Vec3{}));
  // One message for each of the three refused calls.
  EXPECT_EQ(engine.errors().size(), 3u);
}

TEST(PhysicsNonFinite, ABodyWhoseStateTurnsNonFiniteGoesBackToItsLastFinitePlaceAtRest) {
  constexpr float kHuge = 3e38f;  // finite, but its square is not
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    std::function<void(GameObject&, RigidBody&)> spoil;
    // After a teleport this is the target, since the place itself was finite; in the other cases
    // it is where the crate was loaded.
    Vec3 expected;  // where the crate is put back
  } cases[] = {
      {"teleported with a huge velocity",
       [&](GameObject& o, RigidBody&) {
         physics::teleport(o, {3, 4, 0}, Quat{}, Vec3{kHuge, kHuge, kHuge});
       },
       {3, 4, 0}},
      {"given a huge velocity",
       [&](GameObject&, RigidBody& rb) {
         rb.setVelocity({kHuge, 0, kHuge});
       },
       {0, 2, 0}},
      {"given a huge spin",
       [&](GameObject&, RigidBody& rb) {
         rb.setAngularVelocity({kHuge, kHuge, 0});
       },
       {0, 2, 0}},
      {"placed nowhere by game code",
       [&](GameObject& o, RigidBody&) {
         // Only x is bad, but the whole place is put back: the finite height of 1 is not kept.
         o.setPosition({nan, 1, 0});
       },
       {0, 2, 0}},
      {"turned by nothing",
       [&](GameObject& o, RigidBody&) {
         o.setRotation({nan, 0, 0, nan});
       },
       {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine e;
    // Weightless, so that its place at rest stays where it was put.
    test::loadObjects(e,
                      {box("Crate", {0, 2, 0}, {1, 1, 1}, false, {body({{"useGravity", false}})}),
                       box("Floor", {0, -1, 0}, {20, 1, 20}, false)});
    // Lets the crate be simulated in good order before it is spoiled, so there is a finite place
    // to return to.
    e->runFrames(2);
    GameObject& crate = object(e, "Crate");
    auto& rb = crate.requireComponent<RigidBody>();
    c.spoil(crate, rb);
    e->runFrames(3);
    // A place that is still NaN fails here too, because a NaN length is not less than anything.
    EXPECT_LT((crate.position() - c.expected).length(), 1e-3f)
        << testing::PrintToString(crate.position());
    EXPECT_TRUE(std::isfinite(crate.rotation().w));
    EXPECT_EQ(rb.velocity(), Vec3{});
    EXPECT_EQ(rb.angularVelocity(), Vec3{});
    // Three frames have passed, so a count of one also shows that the message is not repeated in
    // each frame.
    ASSERT_EQ(e.errors().size(), 1u) << testing::PrintToString(e.errors());
    EXPECT_TRUE(e.loggedError(
        "RigidBody on Crate: its place, turn or velocity is no longer a finite number"));

    // It is simulated again: a teleport moves it on, and it is said only once.
    physics::teleport(crate, {-5, 3, 1}, Quat{}, Vec3{6, 0, 0});
    // One step at 6 m/s is 0.1 m, from -5 to -4.9; a body left frozen would stay at -5.
    e->runFrame();
    EXPECT_NEAR(crate.position().x, -5 + 6.0 / 60, 1e-4);
    EXPECT_EQ(rb.velocity(), (Vec3{6, 0, 0}));
    // The second fault must be recovered from like the first, while the count of errors stays at
    // one.
    c.spoil(crate, rb);
    e->runFrames(2);
    EXPECT_TRUE(finite(crate.position()));
    EXPECT_EQ(e.errors().size(), 1u);
  }
}

TEST_F(PhysicsWorldTest, AMassPhysicsCannotSimulateIsRefusedOrReplacedAndSaid) {
  test::loadObjects(engine, {box("Crate", {0, 2, 0}, {1, 1, 1}, false, {body({{"mass", 10}})}),
                             box("Floor", {0, -1, 0}, {20, 1, 20}, false)});
  engine->runFrame();
  auto& rb = test::component<RigidBody>(engine, "Crate");
  const float inf = std::numeric_limits<float>::infinity();
  // The five values are refused by the setter one by one: each adds a message and leaves the mass
  // at 10. Zero matters in particular, as Bullet takes a mass of 0 to mean a static body.
  for (float kg : {-1.0f, 0.0f, inf, std::nanf(""), 2e6f}) {
    SCOPED_TRACE(kg);
    const std::size_t before = engine.errors().size();
    rb.setMass(kg);
    EXPECT_EQ(rb.mass(), 10);
    ASSERT_EQ(engine.errors().size(), before + 1);
    EXPECT_NE(engine.errors().back().find("RigidBody on Crate: mass"), std::string::npos);
  }
  rb.setMass(50);
  // The mass is read back from Bullet after a step, so the check covers the simulated body and not
  // just the component's field.
  engine->runFrame();
  EXPECT_FLOAT_EQ(bulletBody(engine, rb).getInvMass(), 1.0f / 50) << "a sound mass takes effect";

  // Written past the setter, as a tool may: the body is built with 1 kg instead, said once.
  for (float kg : {-1.0f, 0.0f, inf}) {
    SCOPED_TRACE(kg);
    writeField(rb, "RigidBody", "mass", kg);
    // Switching the component off and on rebuilds the body, which makes it take up the mass
    // written past the setter.
    rb.setEnabled(false);
    rb.setEnabled(true);
    engine->runFrames(60);
    EXPECT_FLOAT_EQ(bulletBody(engine, rb).getInvMass(), 1.0f);
    // The floor's top is at -0.5, so the crate rests with its centre at 0. A body taken for static
    // would have hung at 2.
    EXPECT_NEAR(object(engine, "Crate").position().y, 0, 0.05) << "it fell and landed";
  }
  EXPECT_TRUE(engine.loggedError("mass -1.000000 kg cannot be simulated"));
  // Five refusals from the setter and one message for the three direct writes together.
  EXPECT_EQ(engine.errors().size(), 6u) << testing::PrintToString(engine.errors());
}

// Casts rays straight down on the Bullet shape and compares the hits with heightAt, so that code
// asking for the height and bodies touching the ground agree. The object stands away from the
// origin to test the change from local to world: the pad at local (20, -10) is found at world (30,
// -5).
TEST_F(PhysicsWorldTest, TerrainHeightsAreWhereCollisionsFindTheGround) {
  json ground = {{"name", "Hills"},
                 {"position", {10, -2, 5}},
                 {"components",
                  {{{"type", "TerrainCollider"},
                    {"size", {120, 80}},
                    {"resolution", 33},
                    {"hillHeight", 6},
                    {"hillSize", 20},
                    {"seed", 7},
                    {"pads", {{20, -10, 8}}},
                    {"road", {{-50, 30}, {50, 30}}},
                    {"roadWidth", 6}}}}};
  test::loadObjects(engine, {ground});
  engine->runFrame();
  const auto& terrain = test::component<TerrainCollider>(engine, "Hills");
  btDiscreteDynamicsWorld& world = engine->physics().bullet();
  float lowest = 1e9f, highest = -1e9f;
  // The terrain spans x from -50 to 70 and z from -35 to 45, so the samples keep 5 m inside its
  // edges, where a ray could miss.
  for (float x = -45; x <= 65; x += 3.7f)
    for (float z = -30; z <= 40; z += 4.3f) {
      btCollisionWorld::ClosestRayResultCallback hit(btVector3(x, 50, z), btVector3(x, -50, z));
      hit.m_collisionFilterGroup = engine::kBodyGroup;  // as a wheel looks for the ground
      // Only static things can be hit, so moving bodies would not be mistaken for the ground.
      hit.m_collisionFilterMask = engine::kStaticGroup;
      world.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
      ASSERT_TRUE(hit.hasHit()) << x << ", " << z;
      EXPECT_NEAR(terrain.heightAt(x, z), hit.m_hitPointWorld.y(), 2e-3) << x << ", " << z;
      lowest = std::min(lowest, hit.m_hitPointWorld.y());
      highest = std::max(highest, hit.m_hitPointWorld.y());
    }
  // Without real differences in height the comparison above would prove little, as flat ground
  // agrees with itself.
  EXPECT_GT(highest - lowest, 2.0f) << "there are hills";
  // The pad and the road are level at the object's own height.
  EXPECT_NEAR(terrain.heightAt(30, -5), -2, 1e-5);
  // The road runs along local z = 30, which is world z = 35 for an object at z = 5.
  EXPECT_NEAR(terrain.heightAt(0, 35), -2, 1e-5);
}

}  // namespace
}  // namespace mh
