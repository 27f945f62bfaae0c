#pragma once
// A hinge that ties the rigid body on this object to another body, so that one tows the
// other: a trolley on a vehicle's hitch. The two bodies keep the pivot in common and turn
// freely about the hinge axis (vertical: the trolley swings behind the hitch). So that a
// trolley follows the ground instead of hanging off the vehicle's tail, the joint also lets
// it tip, by up to 90 degrees either way, about the axis across the line from the pivot to
// its centre of mass; it never rolls about that line. Tied bodies do not collide with each
// other.
//
// The joint holds while this component is enabled, its object is active, and both bodies
// are in play (enabled, on active objects); it lets go as soon as one of these ends, and
// takes hold again, from the next fixed step, when all hold once more. Each time it takes
// hold, the pivot on the connected body is where the anchor stands at that moment: the
// joint keeps the two bodies as they were, it does not pull them together.
//
// Faults of the scene data, logged once, never fatal: no rigid body on this object (the
// joint holds nothing). An empty connectedBody is not a fault: game code fills it later.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigid_body.h"

namespace mh {

namespace engine {
class PhysicsWorld;
struct JointState;
}  // namespace engine

template <class C>
class Describe;

class HingeJoint final : public Component {
 public:
  static void describe(Describe<HingeJoint>& d);

  /// Whether the two bodies are tied in the physics world now (from the fixed step after
  /// the joint was enabled or connected).
  [[nodiscard]] bool holding() const noexcept;

  void onEnable() override;
  void onDisable() override;

  // --- scene data ---------------------------------------------------------------------------
  Handle<RigidBody> connectedBody;  ///< the body this one is tied to; empty: none yet
  Vec3 anchor;                      ///< the pivot, m, in this object's space
  Vec3 axis{0, 1,
            0};  ///< the hinge axis in this object's space; not zero; vertical: swings sideways

 private:
  friend class engine::PhysicsWorld;
  engine::JointState* state_ = nullptr;  // the physics world's side while in play
};

}  // namespace mh
