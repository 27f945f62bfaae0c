// Lifecycle callbacks, the frame order and activation propagation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/instance.h"
#include "engine/core/internal/object_access.h"
#include "support/test_engine.h"

namespace mh {
namespace {

std::vector<std::string> gEvents;

void note(const Component& c, const std::string& what) {
  gEvents.push_back(c.gameObject().name() + "." + what);
}

// Records every callback; its start schedules a call and starts a sequence, so that the
// frame order of every step shows.
class TestRecorder final : public Component {
 public:
  static void describe(Describe<TestRecorder>& d) {
    d.handler("Scheduled", &TestRecorder::Scheduled);
  }
  void onCreate() override { note(*this, "create"); }
  void onEnable() override { note(*this, "enable"); }
  void onStart() override {
    note(*this, "start");
    invoke("Scheduled", 0);
    startSequence(steps());
  }
  void onFixedUpdate() override { note(*this, "fixed"); }
  void onUpdate() override { note(*this, "update"); }
  void onLateUpdate() override { note(*this, "late"); }
  void onDisable() override { note(*this, "disable"); }
  void onDestroy() override { note(*this, "destroy"); }
  void Scheduled() { note(*this, "scheduled"); }

 private:
  Sequence steps() {
    note(*this, "sequence first step");
    co_await nextFrame();
    note(*this, "sequence resumed");
  }
};
const test::TestType<TestRecorder> kTestRecorderType("TestRecorder");

// Frame callbacks of one class, to be reached however the engine knows a component's class.
class TestTicker : public Component {
 public:
  static void describe(Describe<TestTicker>&) {}
  void onFixedUpdate() override { note(*this, "fixed"); }
  void onUpdate() override { note(*this, "update"); }
  void onLateUpdate() override { note(*this, "late"); }
};
const test::TestType<TestTicker> kTestTickerType("TestTicker");

// Registered, with its base's callbacks.
class TestInheritedTicker final : public TestTicker {
 public:
  static void describe(Describe<TestInheritedTicker>&) {}
};
const test::TestType<TestInheritedTicker> kTestInheritedTickerType("TestInheritedTicker");

// Never registered, with an update of its own.
class TestUnregisteredTicker final : public TestTicker {
 public:
  void onUpdate() override { note(*this, "own update"); }
};

// In its update, switches components on and off: `off` goes, `on` comes, `flicker` comes and
// goes again at once.
class TestSwitcher final : public Component {
 public:
  static void describe(Describe<TestSwitcher>&) {}
  void onUpdate() override {
    note(*this, "update");
    if (off) off->setEnabled(false);
    if (on) on->setEnabled(true);
    if (flicker) {
      flicker->setEnabled(true);
      flicker->setEnabled(false);
    }
    off = on = flicker = nullptr;
  }
  Handle<Component> off, on, flicker;
};
const test::TestType<TestSwitcher> kTestSwitcherType("TestSwitcher");

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
  test::TestEngine engine;
};

TEST_F(Lifecycle, OneFrameRunsEveryStepInOrder) {
  GameObject& o = engine->createObject("A");
  o.addComponent<TestRecorder>();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A.create", "A.enable"}));
  gEvents.clear();

  engine->runFrame();
  // No fixed step before the first start: fixed updates run only for started components.
  // A call scheduled with no delay is due in the same frame.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A.start", "A.sequence first step", "A.update",
                                               "A.scheduled", "A.late"}));
  gEvents.clear();

  engine->runFrame();
  EXPECT_EQ(gEvents,
            (std::vector<std::string>{"A.fixed", "A.update", "A.sequence resumed", "A.late"}));
}

TEST_F(Lifecycle, FrameCallbacksReachTheOverridesOfTheComponentsOwnClass) {
  engine->createObject("Registered").addComponent<TestTicker>();
  engine->createObject("Inherited").addComponent<TestInheritedTicker>();
  engine->createObject("Unregistered").addComponent<TestUnregisteredTicker>();
  engine->runFrame();
  gEvents.clear();

  engine->runFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{
                         "Registered.fixed", "Inherited.fixed", "Unregistered.fixed",
                         "Registered.update", "Inherited.update", "Unregistered.own update",
                         "Registered.late", "Inherited.late", "Unregistered.late"}));
}

TEST_F(Lifecycle, ComponentsSwitchedDuringAPassKeepTheFrameOrder) {
  auto& back = engine->createObject("Back").addComponent<TestTicker>();
  auto& switcher = engine->createObject("Switcher").addComponent<TestSwitcher>();
  auto& gone = engine->createObject("Gone").addComponent<TestTicker>();
  auto& flicker = engine->createObject("Flicker").addComponent<TestTicker>();
  engine->runFrame();
  back.setEnabled(false);
  flicker.setEnabled(false);
  switcher.off = &gone;
  switcher.on = &back;
  switcher.flicker = &flicker;
  gEvents.clear();

  // Gone, later in the list, is passed over once switched off; Back, switched on again, waits
  // for the next update pass but takes this frame's late update; Flicker never runs.
  engine->runFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Gone.fixed", "Switcher.update", "Back.late"}));
  gEvents.clear();

  engine->runFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Back.fixed", "Switcher.update", "Back.update",
                                               "Back.late"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject& o = engine->createObject("A");
  o.addComponent<TestRecorder>();
  engine->runFrame();
  Handle<GameObject> h(&o);
  gEvents.clear();

  GameObject::destroy(o);
  EXPECT_TRUE(h) << "still there until the frame ends";
  engine->runFrame();
  EXPECT_FALSE(h);
  ASSERT_GE(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[gEvents.size() - 2], "A.disable");
  EXPECT_EQ(gEvents.back(), "A.destroy");
}

TEST_F(Lifecycle, ActivationReachesWhatHangsBelowOnlyWhereItsOwnFlagIsSet) {
  GameObject& root = engine->createObject("Root");
  GameObject& on = engine::ObjectAccess::adoptChild(root, std::make_unique<GameObject>("On"));
  auto off = std::make_unique<GameObject>("Off");
  engine::ObjectAccess::setActiveSelfRaw(*off, false);
  GameObject& offRef = engine::ObjectAccess::adoptChild(root, std::move(off));
  root.setActive(false);
  on.addComponent<TestRecorder>();
  offRef.addComponent<TestRecorder>();
  EXPECT_TRUE(gEvents.empty()) << "nothing is created below an inactive object";

  root.setActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"On.create", "On.enable"}));
  EXPECT_TRUE(on.activeInHierarchy());
  EXPECT_FALSE(offRef.activeInHierarchy());
  gEvents.clear();

  root.setActive(false);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"On.disable"}));
  EXPECT_TRUE(on.activeSelf()) << "a child keeps its own flag";
  gEvents.clear();

  root.setActive(true);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"On.enable"})) << "created only once";
}

TEST_F(Lifecycle, ADisabledComponentIsCreatedButNotEnabledOrUpdated) {
  GameObject& o = engine->createObject("A");
  o.setActive(false);
  auto& r = o.addComponent<TestRecorder>();
  r.setEnabled(false);
  o.setActive(true);
  engine->runFrame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A.create"}));
  gEvents.clear();

  r.setEnabled(true);
  engine->runFrame();
  EXPECT_EQ(gEvents.front(), "A.enable");
  EXPECT_EQ(gEvents[1], "A.start");
}

TEST_F(Lifecycle, AppPauseReachesEnabledComponents) {
  struct Counter {
    int paused = 0, resumed = 0;
  };
  static Counter counter;
  class TestPauseWatcher final : public Component {
   public:
    void onAppPause(bool p) override { ++(p ? counter.paused : counter.resumed); }
  };
  engine->createObject("A").addComponent<TestPauseWatcher>();
  GameObject& inactive = engine->createObject("B");
  inactive.addComponent<TestPauseWatcher>();
  inactive.setActive(false);
  engine->appPause(true);
  engine->appPause(false);
  EXPECT_EQ(counter.paused, 1);
  EXPECT_EQ(counter.resumed, 1);
}

TEST(Components, AMissingRequiredComponentIsASceneFaultNamingItsClass) {
  test::TestEngine engine;
  const GameObject& crate = engine->createObject("Crate");
  try {
    (void)crate.requireComponent<TestRecorder>();
    ADD_FAILURE() << "no fault";
  } catch (const SceneFault& fault) {
    EXPECT_STREQ(fault.what(), "object Crate has no TestRecorder component");
  }
}

// Keeps its live instance, as the game's directory classes do.
class TestKeeper final : public Component {
 public:
  static void describe(Describe<TestKeeper>& d) { d.instance(&TestKeeper::instance); }
  void onCreate() override { instance = this; }
  inline static Handle<TestKeeper> instance;
};
const test::TestType<TestKeeper> kTestKeeperType("TestKeeper");

TEST(Components, AMissingInstanceIsASceneFaultNamingTheClass) {
  test::TestEngine engine;
  GameObject& keeper = engine->createObject("Keeper");
  const TestKeeper& live = keeper.addComponent<TestKeeper>();
  EXPECT_EQ(&requireInstance<TestKeeper>(), &live);
  GameObject::destroy(keeper);
  engine->runFrame();
  try {
    (void)requireInstance<TestKeeper>();
    ADD_FAILURE() << "no fault";
  } catch (const SceneFault& fault) {
    EXPECT_STREQ(fault.what(), "TestKeeper.instance: no TestKeeper is live in the scene");
  }
}

TEST(Transform, ReparentingKeepsTheWorldPlacement) {
  test::TestEngine engine;
  GameObject& a = engine->createObject("A");
  a.setPosition({10, 0, 0});
  a.setRotation(Quat::fromEuler({0, 90, 0}));
  GameObject& b = engine->createObject("B");
  b.setPosition({12, 1, 3});
  b.setRotation(Quat::fromEuler({0, 45, 0}));

  b.setParent(&a);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_NEAR(b.position().x, 12, 1e-4);
  EXPECT_NEAR(b.position().y, 1, 1e-4);
  EXPECT_NEAR(b.position().z, 3, 1e-4);
  EXPECT_NEAR(b.rotation().toEuler().y, 45, 1e-3);
  EXPECT_EQ(&a.child(0), &b);
  EXPECT_THROW((void)a.child(1), SceneFault);

  a.setPosition({0, 0, 0});
  EXPECT_NEAR(b.position().x, 2, 1e-4) << "children move with their parent";
  EXPECT_NEAR(b.position().z, 3, 1e-4);
}

TEST(Transform, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{350, 180, 5}, Vec3{45, 270, 0}}) {
    const Vec3 back = Quat::fromEuler(e).toEuler();
    const Quat q1 = Quat::fromEuler(e), q2 = Quat::fromEuler(back);
    const float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5) << e.x << " " << e.y << " " << e.z;
  }
  const Vec3 f = Quat::fromEuler({0, 90, 0}) * Vec3{0, 0, 1};
  EXPECT_NEAR(f.x, 1, 1e-5) << "yaw 90 turns forward (+z) to +x";
}

}  // namespace
}  // namespace mh
