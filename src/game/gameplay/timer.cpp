#include "game/gameplay/timer.h"

#include <cstdio>

#include "engine/core/describe.h"
#include "engine/core/time.h"

namespace mh {

namespace level_time {

std::string label(float seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(seconds));
  return text;
}

void add(float& total, float& compensation, float delta) noexcept {
  const float corrected = delta - compensation;
  const float sum = total + corrected;
  compensation = (sum - total) - corrected;
  total = sum;
}

}  // namespace level_time

void timer::describe(Describe<timer>& d) {
  d.field("timeText", &timer::timeText)
      .filledSlots({0})
      .field("timeTaken", &timer::timeTaken)
      .field("isTimerRunning", &timer::isTimerRunning);
  d.handler("StartGB", &timer::StartGB).handler("CompleteGB", &timer::CompleteGB);
  d.instance(&timer::instance);
}

void timer::onStart() { instance = this; }

void timer::onUpdate() {
  if (isTimerRunning) {
    level_time::add(timeTaken, compensation_, time::deltaTime());
  }
}

void timer::StartGB() { isTimerRunning = true; }

void timer::CompleteGB() {
  isTimerRunning = false;
  timeText[0]->text = level_time::label(timeTaken);
}

}  // namespace mh
