#include "engine/render/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/render/internal/camera_follow.h"

namespace mh {
namespace {

// How much farther back and higher a target is followed than the designer's figures say:
// they frame a vehicle up to 4 m long; a longer body would fill the view, so the camera
// keeps back in proportion (a 9 m lorry: 1.6 times).
float reachFor(const GameObject& target) {
  const BoxCollider* body = target.getComponent<BoxCollider>();
  if (!body || body->isTrigger()) return 1;
  return std::max(1.0f, (body->size.z + 4.0f) / 8.0f);
}

}  // namespace

void ChaseCamera::describe(Describe<ChaseCamera>& d) {
  d.field("target", &ChaseCamera::target_)
      .field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("lookHeight", &ChaseCamera::lookHeight)
      .field("followSpeed", &ChaseCamera::followSpeed);
  describeCamera(d);
  d.property("cameraTarget", &ChaseCamera::target);
  d.check([](const ChaseCamera& c) -> std::string {
    if (std::string shared = checkCamera(c); !shared.empty()) return shared;
    if (!(std::isfinite(c.distance) && c.distance >= 0)) return "distance: expected 0 m or more";
    if (!(std::isfinite(c.followSpeed) && c.followSpeed > 0))
      return "followSpeed: expected above 0 (1/s)";
    return "";
  });
}

void ChaseCamera::setTarget(VehicleController* vehicle) {
  target_ = vehicle;
  if (isActiveAndEnabled()) snap();
}

void ChaseCamera::snap() {
  if (VehicleController* t = target_.get()) follow(t->gameObject(), 0, true);
}

void ChaseCamera::onEnable() {
  markActivated();
  snap();
}

void ChaseCamera::onLateUpdate() {
  if (VehicleController* t = target_.get()) follow(t->gameObject(), time::deltaTime(), false);
}

void ChaseCamera::follow(const GameObject& target, float dt, bool snapTo) {
  const float reach = reachFor(target);
  engine::followTarget(gameObject(), target, distance * reach, height * reach, lookHeight * reach,
                       followSpeed, dt, snapTo);
}

}  // namespace mh
