#include "game/gameplay/traffic.h"

#include "engine/core/describe.h"
#include "engine/physics/rigid_body.h"

namespace mh {
namespace {

bool isCar(const Collider& c) { return c.gameObject().compareTag("Car"); }

}  // namespace

void TRAFFIC::describe(Describe<TRAFFIC>& d) { d.needsTriggerVolume(); }

void TRAFFIC::onTriggerStay(Collider& other) {
  if (isCar(other)) other.gameObject().requireComponent<RigidBody>().setKinematic(true);
}

void TRAFFIC::onTriggerExit(Collider& other) {
  if (isCar(other)) startSequence(Release(&other.gameObject()));
}

Sequence TRAFFIC::Release(Handle<GameObject> car) {
  co_await wait(kReleaseAfter);
  // A car removed from the scene meanwhile needs no release.
  if (car) car->requireComponent<RigidBody>().setKinematic(false);
}

}  // namespace mh
