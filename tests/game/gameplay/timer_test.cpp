// The level timers: the panels' label format, the completion timer from the engine button to
// the delivery (frozen there), and the failure timer from its first frame (running on).
#include "game/gameplay/timer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/gameplay/timeeefail.h"
#include "support/test_engine.h"

namespace mh {
namespace {

constexpr int kFramesPerSecond = 60;

TEST(LevelTimeLabel, TwoRoundedDecimalsThenS) {
  const std::pair<float, const char*> cases[] = {
      {83.456f, "83.46s"}, {5, "5.00s"},        {0, "0.00s"},           {0.004f, "0.00s"},
      {59.999f, "60.00s"}, {123.4f, "123.40s"}, {3600.25f, "3600.25s"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(level_time::label(seconds), text) << seconds;
  }
}

// A timer of each kind on an active object, with its label.
struct Timers {
  test::TestEngine engine;
  Text& completionLabel = engine->createObject("CompletionTime").addComponent<Text>();
  Text& failureLabel = engine->createObject("FailureTime").addComponent<Text>();
  timer& completion = makeTimer();
  TIMEEEFAIL& failure = makeFailureTimer();

  timer& makeTimer() {
    auto& t = engine->createObject("Timer").addComponent<timer>();
    t.timeText.items().push_back(&completionLabel);
    return t;
  }
  TIMEEEFAIL& makeFailureTimer() {
    auto& t = engine->createObject("FailureTimer").addComponent<TIMEEEFAIL>();
    t.timeText = &failureLabel;
    return t;
  }
  void runSeconds(int seconds) { engine->runFrames(seconds * kFramesPerSecond); }
};

TEST(LevelTimer, CountsFromTheEngineButtonToTheDeliveryAndStaysFrozen) {
  Timers t;
  EXPECT_FALSE(timer::instance) << "set when it starts";
  t.runSeconds(10);
  EXPECT_EQ(timer::instance.get(), &t.completion);
  EXPECT_FLOAT_EQ(t.completion.timeTaken, 0) << "at rest until the engine button";

  t.completion.StartGB();
  t.engine->runFrames(85 * kFramesPerSecond + kFramesPerSecond / 2);
  t.completion.CompleteGB();
  EXPECT_EQ(t.completionLabel.text, "85.50s");

  t.runSeconds(3);
  t.completion.CompleteGB();
  EXPECT_EQ(t.completionLabel.text, "85.50s") << "no later frame changes it";

  t.completion.StartGB();  // a later start runs on from the frozen value
  t.runSeconds(2);
  t.completion.CompleteGB();
  EXPECT_EQ(t.completionLabel.text, "87.50s");
}

TEST(LevelTimer, ReadsToTheHundredthAfterALongLevel) {
  Timers t;
  t.completion.StartGB();
  t.runSeconds(600);
  t.completion.CompleteGB();
  EXPECT_EQ(t.completionLabel.text, "600.00s");
}

TEST(LevelFailureTimer, CountsFromItsFirstFrameAndRunsOnAfterWritingTheLabel) {
  Timers t;
  t.runSeconds(12);
  EXPECT_EQ(TIMEEEFAIL::instance.get(), &t.failure);
  t.failure.Failgb();
  EXPECT_EQ(t.failureLabel.text, "12.00s") << "its first frame counts";

  t.runSeconds(3);
  EXPECT_EQ(t.failureLabel.text, "12.00s") << "written once";
  t.failure.Failgb();
  EXPECT_EQ(t.failureLabel.text, "15.00s");

  t.failure.StartGB();
  t.runSeconds(4);
  t.failure.Failgb();
  EXPECT_EQ(t.failureLabel.text, "15.00s") << "stopped in between, running again now";
  t.runSeconds(1);
  t.failure.Failgb();
  EXPECT_EQ(t.failureLabel.text, "16.00s");
}

}  // namespace
}  // namespace mh
