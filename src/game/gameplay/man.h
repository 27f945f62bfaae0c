#pragma once
// The character on foot. The player can leave the vehicle, walk, and get back in; this
// component switches the scene between the driving view and the on-foot view, shows the
// get-in button while the character stands in a vehicle's "Car" volume, freezes the vehicle
// where it was left, and runs the character's own pause menu (volume sliders, resume,
// restart, home).
//
// Walking, the walk animation and the on-foot camera's motion belong to the character
// controller and the character camera on the scene's objects; this component only switches
// objects on and off and places the character. It takes the character out of play by hiding
// its body and switching its camera and canvas off, never by disabling its controller, so
// the character keeps standing (invisible) where it got in and still feels trigger volumes.
//
// The two views (no field records which one is showing):
//   driving: body, ManCamera, ManCanves, canves and partical off; chase camera, vehicle canvas
//            and DoorExit on; the selected vehicle simulated.
//   on foot: the other way round, and the selected vehicle kinematic (frozen where it stands).
//
// The component sits on the object that carries the character controller, so that the
// controller's trigger contacts reach it. The level controller (`Gameplay::instance`) must be
// there whenever a view is switched or a pause menu step runs; the selected vehicle is
// `Gameplay::selectedPlayer()`.

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"

namespace mh {

template <class C>
class Describe;

class Man final : public Component {
 public:
  static void describe(Describe<Man>& d);

  // --- views ----------------------------------------------------------------------------------
  /// Get-in button: the driving view; the selected vehicle is simulated again where it stands.
  /// The character is neither moved nor taken out of physics.
  void CarEnter();
  /// Get-out button: the character is placed at the selected vehicle's exit marker (position,
  /// then rotation), the on-foot view shows, the vehicle freezes and the windscreen overlay
  /// goes. Neither view change touches the engine or the driving controls.
  void CarExit();

  // --- the on-foot pause menu -------------------------------------------------------------------
  /// Loading panel for 1 s, then the pause panel with music paused and the listener muted
  /// (until the next per-frame sync). Each press starts another run.
  void pause();
  /// Pause panel off, the listener back at the stored volume, the music plays again.
  void RESUME();
  /// Loading panel, then 1.5 s later the active scene again (same level, same vehicle).
  void restart();
  /// Loading panel, then 1.5 s later the main menu.
  void HOME();

  // --- volumes ---------------------------------------------------------------------------------
  /// `musicslider` moved: stores "musicVolume" and applies it to the level's music.
  void Gamemuisc();
  /// `soundSlider` moved: stores "Volume" and applies it as the listener volume.
  void GameSound();

  // --- engine callbacks ------------------------------------------------------------------------
  /// Becomes `instance`.
  void onCreate() override;
  /// Every frame: both sliders and the listener volume from the stored volumes.
  void onUpdate() override;
  /// Every physics step inside a "Car" volume: the get-in button shows.
  void onTriggerStay(Collider& other) override;
  /// Leaving a "Car" volume: the get-in button goes.
  void onTriggerExit(Collider& other) override;

  // --- scene data (designer fields, in this order) ----------------------------------------------
  Slots<Handle<GameObject>> partical;         ///< shown on foot, hidden while driving; at least 7
  Slots<Handle<GameObject>> panels;           ///< 0: on-foot pause panel; 1: on-foot loading panel
  Slots<Handle<GameObject>> lighting;         ///< designer references; nothing reads them
  Handle<GameObject> DoorEnter;               ///< the get-in button
  Handle<GameObject> DoorExit;                ///< the get-out button
  Handle<GameObject> ManMesh;                 ///< the body; carries the SkinnedMeshRenderer
  Handle<GameObject> ManCamera;               ///< the on-foot camera
  Handle<GameObject> ManCanves;               ///< the on-foot canvas
  Handle<GameObject> canves;                  ///< a second canvas shown on foot
  Slots<Handle<GameObject>> CarExitPosition;  ///< by vehicle index: where the character gets out
  /// The live character; empty once its scene is gone.
  inline static Handle<Man> instance;
  Handle<Slider> musicslider;  ///< music volume of the pause menu, 0..1
  Handle<Slider> soundSlider;  ///< sound volume of the pause menu, 0..1

 private:
  /// The on-foot pause: loading panel, 1 s, pause panel.
  Sequence hdly();
  /// Restart: loading panel, 1.5 s, reload by build index.
  Sequence dlly();
  /// Home: loading panel, 1.5 s, the main menu.
  Sequence DLLLY();
};

}  // namespace mh
