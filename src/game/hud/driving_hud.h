#pragma once
// The driving view's instruments (speedometer, objective pointer, minimap): shown exactly while
// the player drives, that is while the level's driving controls are up (`Gameplay::controols`,
// off in the intro, before the engine starts and in the cut-scenes that hold the vehicle) and
// none of the panels of the pause, the loading and the level's end is open; hidden with the
// whole vehicle canvas on foot. The player can switch them off in the settings
// (saved::kHudHidden), and the minimap on its own (saved::kMinimapHidden).
//
// It decides once a frame, after the frame's sequences, so that a panel that opens hides the
// instruments in the same frame. It sits on an object of its own that stays active, and
// switches the two groups below it.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace mh {

template <class C>
class Describe;

class DrivingHud final : public Component {
 public:
  static void describe(Describe<DrivingHud>& d);

  /// Whether the player drives now (the instruments' rule, before the settings).
  [[nodiscard]] static bool driving();

  /// Every frame: each group shown or hidden by the rule and the settings.
  void onLateUpdate() override;

  Handle<GameObject> gauges;   ///< the speedometer and the objective pointer
  Handle<GameObject> minimap;  ///< the minimap
};

}  // namespace mh
