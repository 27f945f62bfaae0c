#pragma once
// The mission rules on a drivable vehicle. The level designers place tagged trigger volumes
// along each route; when the vehicle touches one, this component turns the contact into the
// level's next step: the attach point ("enter"), the destination ("pick"), a failure zone
// ("fail"), coins ("Coin", "Coinlast"), cut-scenes ("BIRDS", "BAT") and the dirty windscreen
// ("GUP"). It also slows the vehicle in mud and carries the three power-level buttons.
//
// Every contact starts its own trigger-entry sequence, which acts on the frame after the
// contact and then runs the first rule whose tag matches (the rules are tried in a fixed
// order; at most one matches). Rules with waits run on while other contacts start theirs,
// so sequences interleave and may undo each other's steps (a cut-scene's release after a
// halt). The mission's progress is not kept here: it is which objects of the level
// controller's directory (`Gameplay::instance`) are active.
//
// Which vehicle each write reaches:
//   - drag at a halt or release: the rigid body on this component's object ("own body");
//   - engine on and off, kinematic parking, markers, mud drag: the selected vehicle
//     `Gameplay::selectedPlayer()`;
//   - power levels: the vehicle controller on this component's object.
// The component is meant to sit on the object that carries the vehicle's rigid body, so that
// for the vehicle being driven the own body and the selected vehicle's body are one.
//
// Two things differ from a naive reading of the rules, on purpose:
//   - once the level has failed or the cargo has been delivered, a release still pending in
//     another sequence no longer restarts the engine: the vehicle stays halted behind the
//     end panel;
//   - a coin whose collider is already off has been collected, so a second contact of the
//     same coin (a vehicle with two colliders) counts nothing.
//
// The sources split by concern: player.cpp (contacts, the rule order, the step groups and
// the rules every level shares), player_level_scripts.cpp (the attach-point, destination and
// cut-scene scripts of levels 0 to 4), player_mud.cpp (mud and the power levels).

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;
class Gameplay;
class RigidBody;
class VehicleController;

class Player final : public Component {
 public:
  static void describe(Describe<Player>& d);

  // --- power levels (buttons) -----------------------------------------------------------------
  /// Torque 250, top speed 120 km/h on the controller beside this component; highlight 0.
  void OneX();
  /// An interstitial request first; then torque 300, top speed 150 km/h; highlight 1.
  void Twox();
  /// An interstitial request first; then torque 320, top speed 270 km/h; highlight 2.
  void Threex();

  // --- engine callbacks -------------------------------------------------------------------------
  /// Becomes `instance`.
  void onCreate() override;
  /// Starts a trigger-entry sequence for this contact; it acts one frame later.
  void onTriggerEnter(Collider& other) override;
  /// Every physics step inside "mud" on levels 0 and 1: drag 2 on the selected vehicle, and
  /// the mud particles shown exactly while its speed is above 5 km/h.
  void onTriggerStay(Collider& other) override;
  /// Leaving "mud" on levels 0 and 1: one frame later drag 0.1 and the particles off.
  void onTriggerExit(Collider& other) override;

  /// Coins picked up in this scene (the label shows "1" followed by this count).
  [[nodiscard]] int coinCount() const noexcept { return coiins; }

  // --- tuning -----------------------------------------------------------------------------------
  static constexpr float kHaltDrag = 25;          ///< 1/s: the vehicle stops within a second
  static constexpr float kLevel1AttachDrag = 60;  ///< 1/s: the one heavier halt
  static constexpr float kReleaseDrag = 0.01f;    ///< 1/s, after a halt
  static constexpr float kMudDrag = 2;            ///< 1/s, while in mud
  static constexpr float kAfterMudDrag = 0.1f;    ///< 1/s, once out of mud
  static constexpr float kMudParticleSpeed = 5;   ///< km/h; particles only above it
  static constexpr int kScriptedLevels = 5;       ///< levels 0..4 have scripts

  // --- the live component -----------------------------------------------------------------------
  inline static Handle<Player> instance;

  // --- scene data (designer fields, in this order) -------------------------------------------
  float SPEED = 0;                         ///< designer value; not read
  Slots<Handle<GameObject>> particalsmud;  ///< 0: mud particles
  Slots<Handle<GameObject>> PARTICLS;      ///< delivery particles, a slot a level (scene_slots.h)
  Handle<GameObject> trolley;              ///< its rigid body is switched kinematic / physical
  Handle<GameObject> light;                ///< designer reference; not read
  Handle<Text> cointext;                   ///< the coin label

 private:
  struct Rule;
  struct CutScene;

  // --- contacts and the rule order (player.cpp) ------------------------------------------------
  Sequence TriggerEntry(Handle<Collider> other);
  void runFirstMatchingRule(GameObject& other, int level);

  // --- the rules, in the order they are tried ---------------------------------------------------
  void attachPointRule(GameObject& other, int level);
  void destinationRule(GameObject& other, int level);
  void failureRule(GameObject& other, int level);
  void coinRule(GameObject& other, int level);
  void cutSceneRule(GameObject& other, int level);
  void batRule(GameObject& other, int level);
  void windscreenRule(GameObject& other, int level);
  void lastCoinRule(GameObject& other, int level);
  Sequence LastCoin(Handle<GameObject> coin);

  // --- step groups -------------------------------------------------------------------------------
  void halt(float drag);
  /// Engine on, then drag 0.01; nothing once the level is over.
  void release();
  void restartEngine();
  void setReleaseDrag();
  void hideDrivingView();
  void showDrivingView();
  void placeVehicleAt(const GameObject& marker);
  void placeTrolleyAt(const GameObject& marker);
  void setVehicleKinematic(bool kinematic);
  void setTrolleyKinematic(bool kinematic);
  void celebrate();
  void completeLevel(int level);
  /// Plays, disables and hides the coin; false, with nothing changed, if already collected.
  static bool collectCoin(GameObject& coin);

  // --- lookups (each a fault of the scene when missing) --------------------------------------
  [[nodiscard]] static Handle<Gameplay> directory();
  [[nodiscard]] static GameObject& selectedVehicle();
  [[nodiscard]] static VehicleController& selectedController();
  [[nodiscard]] static GameObject& doorExit();
  [[nodiscard]] RigidBody& ownBody() const;

  // --- level scripts (player_level_scripts.cpp) --------------------------------------------------
  [[nodiscard]] Sequence attachPointScript(int level);
  Sequence AttachLevel0();
  Sequence AttachLevel1();
  Sequence AttachLevel2();
  Sequence AttachLevel3();
  Sequence AttachLevel4();
  Sequence Destination(int level);
  void deliver(int level);
  void beginDelivery();
  void parkForDelivery(int marker);
  Sequence CutSceneScript(CutScene scene, int level);

  // --- mud and power levels (player_mud.cpp) -------------------------------------------------
  /// Whether the level has mud on its road and the puddle that splashes the windscreen.
  [[nodiscard]] static bool muddyLevel(int level) noexcept;
  struct PowerLevel;
  Sequence TriggerExit(Handle<Collider> other);
  void applyPowerLevel(const PowerLevel& power);

  int coiins = 0;           // coins picked up in this scene; never stored
  bool levelOver_ = false;  // failed or delivered: no release may restart the engine
};

}  // namespace mh
