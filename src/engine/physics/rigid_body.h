#pragma once
// A body that physics moves: gravity, contacts and drag. Its shape is the union of the solid
// colliders on its object and below it. Each fixed step writes the body's place to its object;
// game code that moves the object, or an object above it, moves the body there before the
// next step, keeping its velocity: placing a vehicle at a marker brings the trolley it tows
// along, at the same place behind it, and the hitch between them feels nothing.
//
// Drag follows one model for every value: in each fixed step of dt seconds the velocity is
// multiplied by 1 / (1 + drag * dt), so drag 0.01, 0.1, 2, 10, 25 and 60 each slow a body
// differently (at 1/60 s steps: by 0.02 %, 0.17 %, 3.2 %, 14 %, 29 % and 50 % a step).
//
// A kinematic body is not moved by physics: it stays exactly where its object is put and
// follows the object (and so its parents) in every step, pushing what it meets. Making a
// body kinematic stops it where it stands; making it physical again starts it from rest.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

namespace engine {
class PhysicsWorld;
struct BodyState;
}  // namespace engine

template <class C>
class Describe;

class RigidBody final : public Component {
 public:
  static void describe(Describe<RigidBody>& d);

  // --- motion ----------------------------------------------------------------------------------
  /// Velocity of the centre of mass, m/s, world axes.
  [[nodiscard]] Vec3 velocity() const noexcept;
  /// Takes effect at once; ignored (0) while kinematic.
  void setVelocity(const Vec3& velocity) noexcept;
  /// Rad/s about the world axes.
  [[nodiscard]] Vec3 angularVelocity() const noexcept;
  void setAngularVelocity(const Vec3& velocity) noexcept;

  // --- drag and mass
  // -------------------------------------------------------------------------------
  /// Drag, 1/s; 0 = none.
  [[nodiscard]] float drag() const noexcept { return drag_; }
  /// A negative or non-finite value is logged and leaves the drag unchanged.
  void setDrag(float drag);
  /// Mass, kg: above 0, at most kMaxMass.
  [[nodiscard]] float mass() const noexcept { return mass_; }
  /// Takes effect from the next fixed step. A value outside (0, kMaxMass] or non-finite is
  /// logged and leaves the mass unchanged (a body physics must not move is kinematic).
  void setMass(float kg);
  static constexpr float kMaxMass = 1e6f;  ///< kg; far above any vehicle, low enough for Bullet

  // --- kinematic
  // -----------------------------------------------------------------------------------
  [[nodiscard]] bool isKinematic() const noexcept { return kinematic_; }
  void setKinematic(bool kinematic);

  // --- placing
  // -------------------------------------------------------------------------------------
  /// Places the object and its body at once, and with them the bodies below it; velocities
  /// are kept unless one is given, which this body and those below it all take.
  void teleport(const Vec3& position, const Quat& rotation,
                std::optional<Vec3> velocity = std::nullopt);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class engine::PhysicsWorld;
  /// The mass physics builds the body with, kg: mass_, or 1 kg (said once) when a tool wrote
  /// one that setMass would have refused.
  [[nodiscard]] float simulatedMass();

  float mass_ = 1;             // kg; above 0, at most kMaxMass
  float drag_ = 0;             // 1/s; 0 or more
  float angularDrag_ = 0.05f;  // 1/s, same model as drag, for spin
  bool kinematic_ = false;
  bool useGravity_ = true;
  Vec3 centerOfMass_;          // in the object's space, m; low for vehicles, so they stay upright
  Vec3 velocity_;              // m/s while not in play (handed to the body when it is built)
  Vec3 angularVelocity_;       // rad/s, likewise
  bool reportedMass_ = false;  // an unusable mass_ has been said
  engine::BodyState* state_ = nullptr;  // the physics world's side while in play
};

namespace physics {
/// Places an object at once, with whatever physics it carries: its rigid body, its character
/// controller, or only its transform. What hangs below it comes along; a velocity, when
/// given, goes to its body and every body below it.
void teleport(GameObject& object, const Vec3& position, const Quat& rotation,
              std::optional<Vec3> velocity = std::nullopt);
}  // namespace physics

}  // namespace mh
