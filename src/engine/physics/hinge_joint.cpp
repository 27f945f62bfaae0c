#include "engine/physics/hinge_joint.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/physics/internal/physics_world.h"

namespace mh {
namespace {
bool finite(const Vec3& v) noexcept {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void HingeJoint::describe(Describe<HingeJoint>& d) {
  d.field("connectedBody", &HingeJoint::connectedBody)
      .field("anchor", &HingeJoint::anchor)
      .field("axis", &HingeJoint::axis);
  d.check([](const HingeJoint& j) -> std::string {
    if (!j.gameObject().getComponent<RigidBody>())
      return "expected a RigidBody on the joint's own object (the body it ties)";
    if (j.connectedBody && &j.connectedBody->gameObject() == &j.gameObject())
      return "connectedBody: expected another object's body, not this object's own";
    if (!finite(j.anchor)) return "anchor: expected a finite point (m, in the object's space)";
    // Written so that NaN fails too.
    if (!finite(j.axis) || !(j.axis.length() > 1e-6f))
      return "axis: expected a finite direction that is not zero";
    return "";
  });
}

bool HingeJoint::holding() const noexcept { return state_ && state_->constraint; }

void HingeJoint::onEnable() { engine::Engine::current().physics().add(*this); }

void HingeJoint::onDisable() { engine::Engine::current().physics().remove(*this); }

}  // namespace mh
