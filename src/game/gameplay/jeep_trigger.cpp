/*
 * Turns one contact, or a direct call of the handler, into a towed trolley. attach places and
 * frees the trolley once, guarded by isAttached, and then tow looks up the parent chain for a body
 * and joins the two with a hinge.
 */
#include "game/gameplay/jeep_trigger.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"

namespace mh {

void JeepTrigger::describe(Describe<JeepTrigger>& d) {
  d.field("trolley", &JeepTrigger::trolley).filled().carries<RigidBody>();
  d.handler("attach", &JeepTrigger::attach);
  d.needsTriggerVolume();
}

void JeepTrigger::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag("Player")) attach();
}

void JeepTrigger::attach() {
  if (isAttached) return;
  GameObject& hitched = *trolley;
  // Only the position is set; the trolley keeps its rotation. A hitch at z = 10 puts it at z = 12.
  hitched.setPosition(gameObject().position() + Vec3{0, 0, kHitchOffset});
  hitched.setParent(&gameObject());
  isAttached = true;
  hitched.requireComponent<RigidBody>().setKinematic(false);
  tow(hitched);
}

void JeepTrigger::tow(GameObject& hitched) {
  RigidBody* vehicle = nullptr;
  for (GameObject* o = &gameObject(); o && !vehicle; o = o->parent())
    vehicle = o->getComponent<RigidBody>();
  if (!vehicle) {
    log::info("JeepTrigger on " + gameObject().path() +
              ": no rigid body carries the hitch, so nothing tows " + hitched.path());
    return;
  }
  auto* joint = hitched.getComponent<HingeJoint>();
  if (!joint) {
    // The anchor is in the trolley's own frame: unrotated and 2 m along Z, it gets (0, 0, -2).
    joint = &hitched.addComponent<HingeJoint>();
    // Pivot at the hitch itself, so the trolley swings behind it.
    joint->anchor = hitched.rotation().inverse() * (gameObject().position() - hitched.position());
  }
  // The body is connected before the joint is enabled, so a disabled scene joint never becomes
  // active unconnected.
  joint->connectedBody = Handle<RigidBody>(vehicle);
  joint->setEnabled(true);
}

}  // namespace mh
