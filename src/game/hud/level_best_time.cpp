#include "game/hud/level_best_time.h"

#include "engine/core/describe.h"
#include "game/gameplay/timer.h"
#include "game/shell/saved_settings.h"

namespace mh {

void LevelBestTime::describe(Describe<LevelBestTime>& d) {
  d.field("level", &LevelBestTime::level).field("label", &LevelBestTime::label);
  d.check([](const LevelBestTime& b) -> std::string {
    if (b.level < 0) return "level: expected 0 or more";
    return b.label ? "" : "label: expected the label to write the best time on";
  });
}

void LevelBestTime::onEnable() {
  const auto best = saved::bestTime(level);
  label->text = best ? "BEST " + level_time::label(*best) : "";
}

}  // namespace mh
