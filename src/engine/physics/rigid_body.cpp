/*
 * Holds a rigid body's settings and passes changes on to the Bullet body that the physics world
 * keeps for it. A non-null state_ with a body decides where velocities live: reads and writes go
 * to Bullet while it exists, and to the stored members otherwise. Enabling and disabling add the
 * component to the physics world and remove it again. Setters log and refuse unusable values
 * instead of throwing, and teleporting moves the object first, then its body.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/internal/physics_world.h"

namespace mh {
namespace {
bool finite(const Vec3& v) noexcept {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Written so that NaN fails too.
bool usableMass(float kg) noexcept { return kg > 0 && kg <= RigidBody::kMaxMass; }
// What a usable mass is, as kMaxMass says.
constexpr const char* kMassRange =
    "above 0 and at most 1000000 kg (a body physics must not move is kinematic)";

// The bodies below `object` take this velocity: what it carries leaves with it.
void setVelocityBelow(const GameObject& object, const Vec3& velocity) {
  // An explicit stack replaces recursion. The starting object's own body is left alone, and
  // children without a body are still searched for bodies further down.
  std::vector<const GameObject*> open{&object};
  while (!open.empty()) {
    const GameObject* o = open.back();
    open.pop_back();
    for (const auto& child : o->children()) {
      if (auto* body = child->getComponent<RigidBody>()) body->setVelocity(velocity);
      open.push_back(child.get());
    }
  }
}
}  // namespace

void RigidBody::describe(Describe<RigidBody>& d) {
  // These bind to the members themselves, so a value written this way does not pass through
  // setMass or setDrag; the check below applies the same ranges.
  d.field("mass", &RigidBody::mass_)
      .field("drag", &RigidBody::drag_)
      .field("angularDrag", &RigidBody::angularDrag_)
      .field("kinematic", &RigidBody::kinematic_)
      .field("useGravity", &RigidBody::useGravity_)
      .field("centerOfMass", &RigidBody::centerOfMass_);
  d.property("drag", &RigidBody::drag)
      .property("kinematic", &RigidBody::isKinematic)
      .property("velocity", &RigidBody::velocity);
  d.check([](const RigidBody& b) -> std::string {
    // Written so that NaN and infinity fail too.
    if (!usableMass(b.mass_)) return std::string("mass: expected ") + kMassRange;
    if (!(std::isfinite(b.drag_) && b.drag_ >= 0)) return "drag: expected 0 or more (1/s)";
    if (!(std::isfinite(b.angularDrag_) && b.angularDrag_ >= 0))
      return "angularDrag: expected 0 or more (1/s)";
    return "";
  });
}

Vec3 RigidBody::velocity() const noexcept {
  return state_ && state_->body ? engine::fromBullet(state_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const Vec3& v) noexcept {
  if (!finite(v)) {
    log::error("RigidBody on " + gameObject().path() +
               ": a velocity that is not finite is ignored");
    return;
  }
  if (state_ && state_->body) {
    // While kinematic the value is dropped, not saved for later: velocity_ is not touched either.
    if (!state_->kinematic) state_->body->setLinearVelocity(engine::toBullet(v));
  } else {
    velocity_ = v;
  }
}

Vec3 RigidBody::angularVelocity() const noexcept {
  return state_ && state_->body ? engine::fromBullet(state_->body->getAngularVelocity())
                                : angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& v) noexcept {
  if (!finite(v)) {
    log::error("RigidBody on " + gameObject().path() +
               ": an angular velocity that is not finite is ignored");
    return;
  }
  if (state_ && state_->body) {
    if (!state_->kinematic) state_->body->setAngularVelocity(engine::toBullet(v));
  } else {
    angularVelocity_ = v;
  }
}

void RigidBody::setDrag(float drag) {
  // The negated comparison catches NaN as well as negatives; the second test catches infinity.
  if (!(drag >= 0) || !std::isfinite(drag)) {
    log::error("RigidBody on " + gameObject().path() + ": drag " + std::to_string(drag) +
               " rejected, expected 0 or more; it stays " + std::to_string(drag_));
    return;
  }
  drag_ = drag;
}

void RigidBody::setMass(float kg) {
  if (!usableMass(kg)) {
    log::error("RigidBody on " + gameObject().path() + ": mass " + std::to_string(kg) +
               " kg rejected, expected " + kMassRange + "; it stays " + std::to_string(mass_));
    return;
  }
  mass_ = kg;
  // A body that is already built has to be told; without one, the new mass just waits in mass_.
  if (state_ && state_->body) engine::Engine::current().physics().massChanged(*state_);
}

float RigidBody::simulatedMass() {
  if (usableMass(mass_)) return mass_;
  // The flag is not cleared again in these methods, so a body that stays unusable does not log on
  // each call.
  if (!reportedMass_) {
    reportedMass_ = true;
    log::error("RigidBody on " + gameObject().path() + ": mass " + std::to_string(mass_) +
               " kg cannot be simulated, expected " + kMassRange + "; physics uses 1 kg");
  }
  return 1;
}

void RigidBody::setKinematic(bool kinematic) {
  // Stored before the call, so the physics world finds the new value if it reads the flag.
  kinematic_ = kinematic;
  if (state_ && state_->body) engine::Engine::current().physics().applyKinematic(*state_);
}

void RigidBody::teleport(const Vec3& position, const Quat& rotation, std::optional<Vec3> velocity) {
  GameObject& o = gameObject();
  o.setPosition(position);
  o.setRotation(rotation.normalized());
  // The call passes no pose, so the object's transform must already hold the new one.
  if (state_ && state_->body) engine::Engine::current().physics().placeBody(*state_);
  if (velocity) {
    setVelocity(*velocity);
    // The bodies below take the velocity even when this one is kinematic and ignored it.
    setVelocityBelow(o, *velocity);
  }
}

void RigidBody::onEnable() { engine::Engine::current().physics().add(*this); }

void RigidBody::onDisable() { engine::Engine::current().physics().remove(*this); }

namespace physics {
void teleport(GameObject& object, const Vec3& position, const Quat& rotation,
              std::optional<Vec3> velocity) {
  // A rigid body takes precedence when the object has a character controller too.
  if (auto* body = object.getComponent<RigidBody>()) {
    body->teleport(position, rotation, velocity);
  } else if (auto* character = object.getComponent<CharacterController>()) {
    character->teleport(position, rotation);
  } else {
    object.setPosition(position);
    object.setRotation(rotation.normalized());
    // The object has no body of its own to set, but bodies it carries still take the velocity.
    if (velocity) setVelocityBelow(object, *velocity);
  }
}
}  // namespace physics

}  // namespace mh
