#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/vehicle_input.h"
#include "engine/render/animator.h"

namespace mh {
namespace {
float clampInput(float v) noexcept { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
constexpr float kStill = 0.01f;  // smaller pushes of the stick do not walk
}  // namespace

void CharacterController::describe(Describe<CharacterController>& d) {
  describeCollider(d);
  d.field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("stepHeight", &CharacterController::stepHeight)
      .field("walkSpeed", &CharacterController::walkSpeed)
      .field("turnSpeed", &CharacterController::turnSpeed)
      .field("gravity", &CharacterController::gravity)
      .field("maxSlope", &CharacterController::maxSlope)
      .field("walkParameter", &CharacterController::walkParameter);
  d.check([](const CharacterController& c) -> std::string {
    // Written so that NaN and infinity fail too.
    if (!(std::isfinite(c.radius) && c.radius > 0)) return "radius: expected above 0 m";
    if (!(std::isfinite(c.height) && c.height >= 2 * c.radius))
      return "height: expected at least twice the radius";
    if (!(std::isfinite(c.stepHeight) && c.stepHeight >= 0))
      return "stepHeight: expected 0 m or more";
    if (!(std::isfinite(c.walkSpeed) && c.walkSpeed >= 0))
      return "walkSpeed: expected 0 m/s or more";
    if (!(std::isfinite(c.turnSpeed) && c.turnSpeed >= 0))
      return "turnSpeed: expected 0 degrees/s or more";
    if (!(std::isfinite(c.gravity) && c.gravity >= 0)) return "gravity: expected 0 m/s^2 or more";
    if (!(c.maxSlope >= 0 && c.maxSlope <= 89)) return "maxSlope: expected 0 to 89 degrees";
    return "";
  });
}

void CharacterController::holdMove(float forward, float turn) noexcept {
  held_ = Vec2{clampInput(turn), clampInput(forward)};
}

Vec2 CharacterController::takeMove() noexcept { return held_ ? *held_ : controls::playerWalk(); }

void CharacterController::reportStep(bool walking, bool onGround) {
  onGround_ = onGround;
  const bool changed = walking != walking_;
  walking_ = walking;
  if (!changed || walkParameter.empty()) return;
  if (auto* animator = gameObject().getComponentInChildren<Animator>())
    animator->setBool(walkParameter, walking);
}

void CharacterController::teleport(const Vec3& position, const Quat& rotation) {
  gameObject().setPosition(position);
  gameObject().setRotation(rotation.normalized());
  // The physics world sees the move before the next step and puts the capsule there.
}

Vec3 CharacterController::worldCenter() const noexcept {
  return gameObject().position() + Vec3{0, height / 2, 0};
}

namespace engine {

void stepCharacter(ColliderState& state, float dt) {
  auto& ch = static_cast<CharacterController&>(*state.component);
  GameObject& o = ch.gameObject();
  CharacterMotor& motor = *state.motor;
  if (state.synced.movedFrom(o)) {
    // Placed by game code, or carried by an object above it: start there, from rest.
    motor.place(toBullet(o.position()) + state.shapeFrame.getOrigin());
  }
  motor.setGravity(
      btVector3(0, -(std::isfinite(ch.gravity) ? std::max(ch.gravity, 0.0f) : 0.0f), 0));
  const Vec2 move = ch.takeMove();
  const float turn = clampInput(move.x), forward = clampInput(move.y);
  if (std::abs(turn) > kStill && ch.turnSpeed > 0)
    o.setRotation(
        (Quat::angleAxis(turn * ch.turnSpeed * dt, {0, 1, 0}) * o.rotation()).normalized());
  Vec3 facing = o.forward();
  facing.y = 0;
  facing = facing.normalized();
  state.walking = std::abs(forward) > kStill && ch.walkSpeed > 0;
  const float stride = state.walking ? forward * ch.walkSpeed * dt : 0;
  motor.setWalkDirection(toBullet(facing * stride));
  state.synced.take(o);
}

void placeCharacter(ColliderState& state) {
  auto& ch = static_cast<CharacterController&>(*state.component);
  GameObject& o = ch.gameObject();
  const btVector3 centre = state.object->getWorldTransform().getOrigin();
  state.stepFrom = o.position();
  state.stepped = true;
  o.setPosition(fromBullet(centre - state.shapeFrame.getOrigin()));
  state.synced.take(o);
  ch.reportStep(state.walking, state.motor->onGround());
}

}  // namespace engine
}  // namespace mh
