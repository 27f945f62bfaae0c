#include "game/hud/best_time.h"

#include "engine/core/describe.h"
#include "game/gameplay/timer.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"

namespace mh {

void BestTime::describe(Describe<BestTime>& d) {
  d.field("label", &BestTime::label).field("newBest", &BestTime::newBest);
  d.check([](const BestTime& b) -> std::string {
    return b.label ? "" : "label: expected the record line";
  });
}

void BestTime::onEnable() {
  judged_ = false;
  label->text.clear();
}

void BestTime::onLateUpdate() {
  // The panel opens in the frame of the delivery, before the timer has frozen.
  if (judged_ || !timer::instance || timer::instance->isTimerRunning) return;
  judged_ = true;
  const int level = LevelSelection::LevelNo;
  newBest = saved::recordTime(level, timer::instance->timeTaken);
  label->text = newBest ? "NEW BEST!" : "BEST " + level_time::label(*saved::bestTime(level));
}

}  // namespace mh
