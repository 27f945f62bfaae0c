#pragma once
// Pauses the level when the window loses focus (the app going to the background), as the
// pause button does, so that a player who switches away finds the level where they left it.
// Only while the player drives (DrivingHud::driving: not in the cut-scenes or on a panel),
// and not when the setting saved::kPlayUnfocused says the level plays on.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class FocusPause final : public Component {
 public:
  static void describe(Describe<FocusPause>& d);

  /// Going to the background: opens the pause panel by the rule above.
  void onAppPause(bool paused) override;
};

}  // namespace mh
