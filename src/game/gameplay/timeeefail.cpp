#include "game/gameplay/timeeefail.h"

#include "engine/core/describe.h"
#include "engine/core/time.h"
#include "game/gameplay/timer.h"

namespace mh {

void TIMEEEFAIL::describe(Describe<TIMEEEFAIL>& d) {
  d.field("timeText", &TIMEEEFAIL::timeText)
      .filled()
      .field("timeTaken", &TIMEEEFAIL::timeTaken)
      .field("isTimerRunning", &TIMEEEFAIL::isTimerRunning);
  d.handler("StartGB", &TIMEEEFAIL::StartGB).handler("Failgb", &TIMEEEFAIL::Failgb);
  d.instance(&TIMEEEFAIL::instance);
}

void TIMEEEFAIL::onStart() { instance = this; }

void TIMEEEFAIL::onUpdate() {
  if (isTimerRunning) {
    level_time::add(timeTaken, compensation_, time::deltaTime());
  }
}

void TIMEEEFAIL::StartGB() { isTimerRunning = false; }

void TIMEEEFAIL::Failgb() {
  isTimerRunning = true;
  timeText->text = level_time::label(timeTaken);
}

}  // namespace mh
