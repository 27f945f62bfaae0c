// Player: mud on levels 0 and 1, and the three power-level buttons.
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/player.h"
#include "game/gameplay/scene_slots.h"
#include "game/shell/level_selection.h"

namespace mh {
namespace {

bool isMud(const Collider& other) { return other.gameObject().compareTag("mud"); }

}  // namespace

// --- mud -----------------------------------------------------------------------------------------

bool Player::muddyLevel(int level) noexcept {
  return level >= 0 && level < kScriptedLevels && scene_slots::kLevels[level].muddy;
}

void Player::onTriggerStay(Collider& other) {
  if (!isMud(other) || !muddyLevel(LevelSelection::LevelNo)) return;
  selectedVehicle().requireComponent<RigidBody>().setDrag(kMudDrag);
  particalsmud[0]->setActive(selectedController().speed() > kMudParticleSpeed);
}

void Player::onTriggerExit(Collider& other) { startSequence(TriggerExit(&other)); }

Sequence Player::TriggerExit(Handle<Collider> other) {
  co_await nextFrame();
  if (!other || !isMud(*other) || !muddyLevel(LevelSelection::LevelNo)) co_return;
  // Lighter than the release after a halt: the vehicle keeps a little of the mud's pull.
  selectedVehicle().requireComponent<RigidBody>().setDrag(kAfterMudDrag);
  particalsmud[0]->setActive(false);
}

// --- power levels ----------------------------------------------------------------------------

struct Player::PowerLevel {
  bool interstitialFirst;  // the two higher levels are behind an ad request
  float torque;            // the controller's own units
  float maxSpeed;          // km/h
  int highlight;           // `XBUTTON` slot shown
  int hidden[2];           // `XBUTTON` slots hidden, in this order
};

void Player::OneX() { applyPowerLevel({false, 250, 120, 0, {1, 2}}); }
void Player::Twox() { applyPowerLevel({true, 300, 150, 1, {0, 2}}); }
void Player::Threex() { applyPowerLevel({true, 320, 270, 2, {1, 0}}); }

void Player::applyPowerLevel(const PowerLevel& power) {
  const auto g = directory();
  if (power.interstitialFirst) g->Inter();
  auto& vehicle = gameObject().requireComponent<VehicleController>();
  vehicle.setEngineTorque(power.torque);
  vehicle.setMaxSpeed(power.maxSpeed);
  g->XBUTTON[power.highlight]->setActive(true);
  for (int slot : power.hidden) g->XBUTTON[slot]->setActive(false);
}

}  // namespace mh
