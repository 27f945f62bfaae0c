#include "game/hud/focus_pause.h"

#include "engine/core/describe.h"
#include "game/gameplay/gameplay.h"
#include "game/hud/driving_hud.h"
#include "game/shell/saved_settings.h"

namespace mh {

void FocusPause::describe(Describe<FocusPause>& /*d*/) {}

void FocusPause::onAppPause(bool paused) {
  if (!paused || saved::isSet(saved::kPlayUnfocused) || !DrivingHud::driving()) return;
  Gameplay::instance->Pause();
}

}  // namespace mh
