#include "gameplay/jeep_trigger.h"

#include "platform/reflection.h"
#include "platform/rigid_body.h"

namespace mh {

void JeepTrigger::describe(Describe<JeepTrigger>& d) {
  d.field("trolley", &JeepTrigger::trolley);
  d.handler("attach", &JeepTrigger::attach);
  d.check([](const JeepTrigger& j) -> std::string {
    if (!j.trolley || !j.trolley->getComponent<RigidBody>())
      return "trolley: expected an object with a rigid body";
    return "";
  });
}

void JeepTrigger::onStart() {
  physics::expectTriggerVolume(*this);
}

void JeepTrigger::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag("Player")) attach();
}

void JeepTrigger::attach() {
  if (isAttached) return;
  GameObject& hitched = *trolley;
  hitched.setPosition(gameObject().position() + Vec3{0, 0, kHitchOffset});
  hitched.setParent(&gameObject());
  isAttached = true;
  hitched.requireComponent<RigidBody>().setKinematic(false);
}

MH_REGISTER_COMPONENT(JeepTrigger)

}  // namespace mh
