// Delayed sequences and scheduled calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/test_engine.h"

namespace mh {
namespace {

// A component that records when its sequences and handlers run, and tests that start them, move
// game time on and read the record. A test starts work with startSequence or invoke, runs frames
// through the test engine, then compares marks, ticks and laterRuns with the times it expects.
// What can be started by name or by member pointer depends on describe, which registers Later and
// Tick and omits two members on purpose. Mistakes end up in the engine's error log, which the
// tests read back.
class TestWaiter final : public Component {
 public:
  static void describe(Describe<TestWaiter>& d) {
    d.sequence("Later", &TestWaiter::Later);
    d.handler("Tick", &TestWaiter::Tick);
    d.field("slots", &TestWaiter::slots);
  }
  Sequence waitThenMark(double seconds, std::vector<double>* marks) {
    co_await wait(seconds);
    marks->push_back(time::time());
  }
  Sequence Later() {
    co_await wait(0.5);
    ++laterRuns;
  }
  // The wait for a frame comes first, so the fault arises when the engine resumes the sequence,
  // not in the call that starts it.
  Sequence faultyThenNever() {
    co_await nextFrame();
    (void)slots[3];
    ++laterRuns;  // never reached: the step above faults
  }
  void Tick() { ticks.push_back(time::time()); }
  Sequence Unlisted() { co_return; }  // its describe leaves it out
  void Untold() {}                    // its describe leaves it out

  int laterRuns = 0;
  std::vector<double> ticks;
  // Stays empty in these tests, so reading slot 3 is out of range.
  Slots<int> slots;
};
const test::TestType<TestWaiter> kTestWaiterType("TestWaiter");

class Sequences : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so engine must stay above the two
  // references that are made from it.
  Sequences() : object(engine->createObject("Waiter")), waiter(object.addComponent<TestWaiter>()) {}
  test::TestEngine engine;
  GameObject& object;
  TestWaiter& waiter;
  std::vector<double> marks;
};

TEST_F(Sequences, WaitsCountGameTimeAtTheTimeScale) {
  waiter.startSequence(waiter.waitThenMark(1.0, &marks));
  // At 60 frames a second this is 59 frames, one short of the wait; the single frame after it
  // brings the time to 1.0.
  engine.runSeconds(1.0 - 1.0 / 60);
  EXPECT_TRUE(marks.empty());
  engine->runFrame();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_NEAR(marks[0], 1.0, 1e-6);

  // Each frame now adds 1/120 s of game time, so 119 frames leave the second wait just short and
  // the 120th ends it.
  time::setTimeScale(0.5f);
  waiter.startSequence(waiter.waitThenMark(1.0, &marks));
  engine->runFrames(119);
  EXPECT_EQ(marks.size(), 1u) << "at half speed 1 s of game time takes 120 frames";
  engine->runFrame();
  EXPECT_EQ(marks.size(), 2u);
}

TEST_F(Sequences, SeveralRunAtOnceAndEachKeepsItsOwnWait) {
  waiter.startSequence(waiter.waitThenMark(0.5, &marks));
  waiter.startSequence(waiter.waitThenMark(0.25, &marks));
  waiter.startSequence(waiter.waitThenMark(0.5, &marks));
  engine.runSeconds(0.6);
  ASSERT_EQ(marks.size(), 3u);
  // Marks come in the order the waits end, not the order of starting: the sequence started second
  // is first, at 0.25.
  EXPECT_NEAR(marks[0], 0.25, 1e-6);
  EXPECT_NEAR(marks[1], 0.5, 1e-6);
  EXPECT_NEAR(marks[2], 0.5, 1e-6);
}

TEST(SequenceStop, WhenTheObjectIsDeactivatedDestroyedOrStopped) {
  struct Case {
    const char* how;
    void (*stop)(GameObject&, TestWaiter&);
  };
  const Case cases[] = {
      {"deactivated", [](GameObject& o, TestWaiter&) { o.setActive(false); }},
      {"destroyed", [](GameObject& o, TestWaiter&) { GameObject::destroy(o); }},
      {"stopped", [](GameObject&, TestWaiter& w) { w.stopAllSequences(); }},
  };
  for (const Case& c : cases) {
    test::TestEngine local;
    GameObject& o = local->createObject("W");
    auto& w = o.addComponent<TestWaiter>();
    std::vector<double> m;
    w.startSequence(w.waitThenMark(0.1, &m));
    // After this call the checks read only m and the engine, because in the destroyed case o and w
    // no longer stand for a live object.
    c.stop(o, w);
    local.runSeconds(0.5);
    EXPECT_TRUE(m.empty()) << c.how;
    EXPECT_EQ(local->sequences().running(), 0u) << c.how;
  }
}

TEST_F(Sequences, DisablingTheComponentAloneDoesNotStopThem) {
  waiter.startSequence(waiter.waitThenMark(0.1, &marks));
  waiter.setEnabled(false);
  engine.runSeconds(0.2);
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(Sequences, StartedByMemberPointerOrByNameTheSameSequenceRuns) {
  waiter.startSequence(&TestWaiter::Later);
  waiter.startSequence("Later");
  engine.runSeconds(0.6);
  EXPECT_EQ(waiter.laterRuns, 2);
  EXPECT_EQ(engine.errors(), std::vector<std::string>{});
}

TEST_F(Sequences, AMemberPointerItsDescribeDoesNotListIsAProgrammersError) {
  // The threadsafe style runs the test binary anew for the dying statement instead of carrying on
  // from a fork of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEBUG_DEATH(waiter.startSequence(&TestWaiter::Unlisted),
                     "registered in its class's describe");
  EXPECT_DEBUG_DEATH(waiter.invoke(&TestWaiter::Untold, 0.5), "registered in its class's describe");
}

TEST_F(Sequences, StartByNameAndAnUnknownNameIsLogged) {
  waiter.startSequence("Later");
  waiter.startSequence("NoSuchSequence");
  engine.runSeconds(0.6);
  EXPECT_EQ(waiter.laterRuns, 1);
  EXPECT_TRUE(engine.loggedError("no sequence named \"NoSuchSequence\""));
}

TEST_F(Sequences, CannotStartOnAnInactiveObject) {
  object.setActive(false);
  waiter.startSequence("Later");
  EXPECT_EQ(engine->sequences().running(), 0u);
  EXPECT_TRUE(engine.loggedError("inactive"));
}

TEST_F(Sequences, AFaultingStepIsLoggedAndEndsOnlyThatSequence) {
  waiter.startSequence(waiter.faultyThenNever());
  waiter.startSequence("Later");
  engine.runSeconds(0.6);
  // One run comes from Later. A second would mean that the faulty sequence got past its bad read.
  EXPECT_EQ(waiter.laterRuns, 1);
  EXPECT_TRUE(engine.loggedError("field slots: slot 3 outside an array of 0"));
  EXPECT_TRUE(engine.loggedError("TestWaiter on Waiter"));
}

TEST_F(Sequences, ScheduledCallsRunAfterTheirDelayAndRepeatUntilCancelled) {
  // By member pointer or by name, a scheduled call is the handler's registered name.
  waiter.invoke(&TestWaiter::Tick, 0.5);
  // The repeats fall at 1.0, 1.25 and 1.5 s; with the single call at 0.5 s that makes four ticks
  // in 1.5 s.
  waiter.invokeRepeating("Tick", 1.0, 0.25);
  EXPECT_TRUE(waiter.isInvoking(&TestWaiter::Tick));
  engine.runSeconds(1.5);
  ASSERT_EQ(waiter.ticks.size(), 4u);
  EXPECT_NEAR(waiter.ticks[0], 0.5, 1e-6);
  EXPECT_NEAR(waiter.ticks[1], 1.0, 1e-6);
  EXPECT_NEAR(waiter.ticks[2], 1.25, 1e-6);
  EXPECT_NEAR(waiter.ticks[3], 1.5, 1e-6);

  // Cancelling by member pointer also ends the repeat that was scheduled by name, as both lead to
  // the name "Tick".
  waiter.cancelInvoke(&TestWaiter::Tick);
  EXPECT_FALSE(waiter.isInvoking("Tick"));
  engine.runSeconds(1.0);
  EXPECT_EQ(waiter.ticks.size(), 4u);
}

TEST_F(Sequences, ScheduledCallsRunOnAnInactiveObjectButNotAfterDestroy) {
  waiter.invoke("Tick", 0.1);
  object.setActive(false);
  engine.runSeconds(0.2);
  EXPECT_EQ(waiter.ticks.size(), 1u);

  Handle<TestWaiter> h(&waiter);
  // This call is still pending when the object is destroyed, and the 0.2 s run afterwards goes
  // past its due time. The handle is checked in place of ticks, which goes away with the
  // component.
  waiter.invoke("Tick", 0.1);
  GameObject::destroy(object);
  engine.runSeconds(0.2);
  EXPECT_FALSE(h);
}

TEST_F(Sequences, SchedulingAnUnknownMethodIsLogged) {
  waiter.invoke("NoSuchMethod", 0.1);
  EXPECT_FALSE(waiter.isInvoking("NoSuchMethod"));
  EXPECT_TRUE(engine.loggedError("no method named \"NoSuchMethod\""));
}

}  // namespace
}  // namespace mh
