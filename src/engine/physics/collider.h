#pragma once
// The base of every collider: a volume that blocks other colliders or, as a trigger, only
// reports them. A collider takes part in physics while it is enabled (Component::setEnabled)
// and its object is active in the hierarchy; a disabled one blocks nothing and reports
// nothing, and its overlaps end without an exit event.
//
// Bodies. A solid collider on an object that carries a RigidBody, or below one, is part of
// that body and moves with it (it keeps the place it had when the body was built). Any
// other solid collider is static: it stays where its object is and follows the object when
// game code moves it. A trigger is always a volume of its own that follows its object.
//
// Events, delivered to the enabled components of both objects (and, for a collider that is
// part of a body on an ancestor, of the body's object too), each through the fault boundary:
// - onTriggerEnter(other): in the fixed step in which a trigger and another collider begin
//   to overlap; onTriggerStay(other): in every fixed step in which they overlap, the step of
//   the entry included; onTriggerExit(other): in the first step in which they no longer do.
//   A pair reports only when at least one side moves: a rigid body (kinematic or not) or a
//   character. Each pair of colliders reports on its own, so a body with two colliders
//   entering one trigger gets two entries.
// - onCollisionEnter(other): in the step in which two solid colliders begin to touch, when at
//   least one belongs to a rigid body that physics moves (not kinematic).
// Events of one step come in the same order on every run: entries, stays, exits.
// A handler that wants the other collider later (in a delayed sequence) holds it as
// Handle<Collider>: it reads empty once the collider's object is destroyed.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

namespace engine {
class PhysicsWorld;
struct ColliderState;
}  // namespace engine

class RigidBody;
template <class C>
class Describe;

class Collider : public Component {
 public:
  /// The kinds of volume the physics world builds.
  enum class Shape { box, capsule, terrain, character };

  [[nodiscard]] Shape shape() const noexcept { return shape_; }
  /// Reports overlaps instead of blocking. Read when the collider is enabled.
  [[nodiscard]] bool isTrigger() const noexcept { return isTrigger_; }
  /// The rigid body on this object or the nearest ancestor, or nullptr.
  [[nodiscard]] RigidBody* attachedRigidBody() const noexcept;
  /// The centre of the volume in world space, m.
  [[nodiscard]] virtual Vec3 worldCenter() const noexcept;

  void onEnable() final;
  void onDisable() final;

 protected:
  explicit Collider(Shape shape) noexcept : shape_(shape) {}
  /// What every collider's describe says: whether it is enabled, as `colliderEnabled`, and
  /// that it is a trigger volume while `isTrigger` is set.
  template <class C>
  static void describeCollider(Describe<C>& d);

  bool isTrigger_ = false;  ///< designer field "isTrigger"

 private:
  friend class engine::PhysicsWorld;
  Shape shape_;
  engine::ColliderState* state_ = nullptr;  // the physics world's side while in play
};

}  // namespace mh
