// Player: contacts, the order in which the rules are tried, the step groups the rules are
// built from, and the rules that are the same on every level.
#include "game/gameplay/player.h"

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/core/instance.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/man.h"
#include "game/gameplay/scene_slots.h"
#include "game/gameplay/timeeefail.h"
#include "game/gameplay/timer.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"

namespace mh {
namespace {

using scene_slots::kWiperIdle, scene_slots::kWiperPrompt, scene_slots::kWiperRunning;

constexpr double kLastCoinShows = 2;  // s the coin group shows after the last coin

// Accepts 0 to kScriptedLevels - 1. On any other level, negative ones included, contacts tagged
// "enter", "pick", "fail" or "BIRDS" do nothing.
bool scriptedLevel(int level) { return level >= 0 && level < Player::kScriptedLevels; }
bool anyLevel(int) { return true; }
bool levelZero(int level) { return level == 0; }

}  // namespace

void Player::describe(Describe<Player>& d) {
  d.field("SPEED", &Player::SPEED)
      .field("particalsmud", &Player::particalsmud)
      .filledSlots({0})
      .field("PARTICLS", &Player::PARTICLS)
      .filledSlots({0, 1, 4, 5, 6})
      .field("trolley", &Player::trolley)
      .filled()
      .carries<RigidBody>()
      .field("light", &Player::light)
      .field("cointext", &Player::cointext)
      .filled();
  d.handler("OneX", &Player::OneX)
      .handler("Twox", &Player::Twox)
      .handler("Threex", &Player::Threex);
  d.instance(&Player::instance);
}

// --- contacts ----------------------------------------------------------------------------------

void Player::onCreate() { instance = this; }

// Each contact starts its own sequence, so two triggers entered in the same frame are both
// handled. The collider travels as a handle because it may be destroyed before the sequence goes
// on.
void Player::onTriggerEnter(Collider& other) { startSequence(TriggerEntry(&other)); }

Sequence Player::TriggerEntry(Handle<Collider> other) {
  // Every rule acts on the frame after the contact, never in the contact's own frame.
  co_await nextFrame();
  // A collider destroyed within that frame leaves nothing to act on.
  if (!other) co_return;
  // The level is read once, after the wait, and handed down, so a script that runs for many frames
  // keeps the number it started with.
  runFirstMatchingRule(other->gameObject(), LevelSelection::LevelNo);
}

// One row of the rule table: the tag to match, a test of the level, and the member function to
// call on this player.
struct Player::Rule {
  std::string_view tag;
  bool (*appliesOn)(int level);
  void (Player::*apply)(GameObject& other, int level);
};

// A "BAT" contact on level 3 passes over five rows, matches the sixth, fails levelZero and ends
// with no effect; "GUP" and "Coinlast" are not tried.
void Player::runFirstMatchingRule(GameObject& other, int level) {
  // The order in which the rules are tried. Neither the tag nor the level changes while a
  // rule runs, so the first match is the only one.
  static constexpr Rule kRules[] = {
      {"enter", scriptedLevel, &Player::attachPointRule},
      {"pick", scriptedLevel, &Player::destinationRule},
      {"fail", scriptedLevel, &Player::failureRule},
      {"Coin", anyLevel, &Player::coinRule},
      {"BIRDS", scriptedLevel, &Player::cutSceneRule},
      {"BAT", levelZero, &Player::batRule},
      {"GUP", muddyLevel, &Player::windscreenRule},
      {"Coinlast", anyLevel, &Player::lastCoinRule},
  };
  for (const Rule& rule : kRules) {
    if (!other.compareTag(rule.tag)) continue;
    if (rule.appliesOn(level)) (this->*rule.apply)(other, level);
    // The search ends at the first matching tag even when the level test refuses it. A second row
    // with the same tag for other levels would never be reached, so such cases belong in one row's
    // test.
    return;
  }
}

// --- the level-dependent rules hand over to the level's script -------------------------------

void Player::attachPointRule(GameObject&, int level) { startSequence(attachPointScript(level)); }

void Player::destinationRule(GameObject&, int level) { startSequence(Destination(level)); }

// --- rules every level shares ----------------------------------------------------------------

void Player::failureRule(GameObject&, int) {
  halt(kHaltDrag);
  // From here on restartEngine and setReleaseDrag do nothing, so a script still waiting cannot set
  // the failed vehicle moving again.
  levelOver_ = true;
  directory()->fail();
  requireInstance<TIMEEEFAIL>().Failgb();
}

void Player::coinRule(GameObject& other, int) {
  // A further contact with a coin already taken gets false, so it is counted once even if the
  // vehicle touches it repeatedly.
  if (!collectCoin(other)) return;
  // Saturating, so the count stays at its maximum instead of overflowing.
  coiins = saturatingAdd(coiins, 1);
  // The label is the digit 1 followed by the count: 11, 12, 13 after three coins.
  cointext->text = "1" + std::to_string(coiins);
}

void Player::batRule(GameObject&, int) {
  directory()->animations[scene_slots::kBatCave]->setActive(true);
}

void Player::windscreenRule(GameObject&, int) {
  const auto g = directory();
  g->IMAGE->setActive(true);
  // Of the three wiper buttons only the prompt is left on, whatever state an earlier contact left
  // them in.
  g->wiperbutton[kWiperPrompt]->setActive(true);
  g->wiperbutton[kWiperRunning]->setActive(false);
  g->wiperbutton[kWiperIdle]->setActive(false);
}

void Player::lastCoinRule(GameObject& other, int) { startSequence(LastCoin(&other)); }

// The last coin is collected like the others but does not raise coiins or change the label; it
// shows the coin group for a while instead.
Sequence Player::LastCoin(Handle<GameObject> coin) {
  if (!collectCoin(*coin)) co_return;
  directory()->coinsss->setActive(true);
  co_await wait(kLastCoinShows);

  // The level controller is looked up again after the wait instead of being kept across it.
  directory()->coinsss->setActive(false);
}

// The collider's enabled flag is the record of whether a coin was taken. A coin needs a
// BoxCollider, an AudioSource and at least two children.
bool Player::collectCoin(GameObject& coin) {
  auto& collider = coin.requireComponent<BoxCollider>();
  if (!collider.enabled()) return false;
  coin.requireComponent<AudioSource>().play();
  collider.setEnabled(false);
  // Only the two children are hidden. The coin object stays active, so the sound just started on
  // it can play out.
  coin.child(0).setActive(false);
  coin.child(1).setActive(false);
  return true;
}

// --- step groups -----------------------------------------------------------------------------

void Player::halt(float drag) {
  // The drag goes to the body on this object, the engine switch to the level's selected vehicle.
  // Both reach the same vehicle only when this component sits on the selected one.
  ownBody().setDrag(drag);
  selectedController().setEngineRunning(false);
}

// Reverses halt. Each half tests levelOver_ itself, so calling one of them alone after a failure
// has no effect either.
void Player::release() {
  restartEngine();
  setReleaseDrag();
}

void Player::restartEngine() {
  if (levelOver_) return;
  selectedController().setEngineRunning(true);
}

void Player::setReleaseDrag() {
  if (levelOver_) return;
  ownBody().setDrag(kReleaseDrag);
}

void Player::hideDrivingView() {
  const auto g = directory();
  g->rcccamera->setActive(false);
  g->rcccanves->setActive(false);
}

void Player::showDrivingView() {
  const auto g = directory();
  g->rcccamera->setActive(true);
  g->rcccanves->setActive(true);
}

// A trolley hitched by JeepTrigger is carried along, keeping its place behind the vehicle.
void Player::placeVehicleAt(const GameObject& marker) {
  physics::teleport(selectedVehicle(), marker.position(), marker.rotation());
}

void Player::placeTrolleyAt(const GameObject& marker) {
  physics::teleport(*directory()->TROLLY, marker.position(), marker.rotation());
}

void Player::setVehicleKinematic(bool kinematic) {
  selectedVehicle().requireComponent<RigidBody>().setKinematic(kinematic);
}

// This uses the player's own trolley field, while placeTrolleyAt moves the level controller's
// TROLLY. The scene must point both at the same object for the two calls to work together.
void Player::setTrolleyKinematic(bool kinematic) {
  trolley->requireComponent<RigidBody>().setKinematic(kinematic);
}

void Player::celebrate() {
  const auto g = directory();
  g->BG_SOUND->pause();
  g->CELEBRATINGSOUND->play();
}

// Complete marks LevelSelection::LevelNo, while this marks the level handed in, which was fixed
// when the contact was handled.
void Player::completeLevel(int level) {
  directory()->Complete();
  requireInstance<timer>().CompleteGB();
  saved::markLevelCompleted(level);
  // Repeats the mute from Complete, so the listener is silent at the end whatever volume
  // CompleteGB leaves.
  audio::setListenerVolume(0);
}

// --- lookups ---------------------------------------------------------------------------------

Handle<Gameplay> Player::directory() { return &requireInstance<Gameplay>(); }

GameObject& Player::selectedVehicle() { return directory()->selectedPlayer(); }

// Looked up on each call, not cached, so it follows the current selection. The selected vehicle
// must carry a VehicleController.
VehicleController& Player::selectedController() {
  return selectedVehicle().requireComponent<VehicleController>();
}

// Needs a live Man even on levels where the player never gets out, since the button belongs to
// that component.
GameObject& Player::doorExit() { return *requireInstance<Man>().DoorExit; }

RigidBody& Player::ownBody() const { return gameObject().requireComponent<RigidBody>(); }

}  // namespace mh
