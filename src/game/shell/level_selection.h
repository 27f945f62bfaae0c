#pragma once
// The level selection: opens the level buttons that the player's progress has unlocked,
// shows the balance, and starts the gameplay scene for the chosen level, with an
// interstitial on the way.
//
// Slot i of `LevelButton` opens once level i has been completed, so the designers put the
// first level's button outside the list and the button of level i + 1 in slot i. Which
// slots are open is computed once, when the scene starts.

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class LevelSelection final : public Component {
 public:
  static void describe(Describe<LevelSelection>& d);

  /// Chooses level `LevelS` (0-based): shows `Loading`, sets `LevelNo`, and loads the
  /// gameplay scene 1.2 s of game time later. A negative level is refused (logged).
  void SelectLevel(int LevelS);
  /// Loads the garage.
  void Back();

  /// Before the first frame: the balance, time scale 1, and every slot whose level has been
  /// completed made interactable with its lock overlay (first child) hidden. The logic
  /// never locks a slot.
  void onStart() override;
  /// Every frame: the balance label.
  void onUpdate() override;

  // --- scene data (designer fields, in this order) ----------------------------------------------
  Slots<Handle<GameObject>> LevelButton;  ///< buttons by slot; each has its lock as first child
  Handle<GameObject> Loading;             ///< shown from the tap until the gameplay scene loads
  Handle<Text> totalCoins;                ///< the balance

  /// The chosen level, 0-based; survives scene loads, read by the gameplay scene.
  inline static int LevelNo = 0;

 private:
  /// 0.2 s, interstitial, 0.5 s, banners hidden, 0.5 s, then the gameplay scene.
  Sequence Next_Scene();
};

}  // namespace mh
