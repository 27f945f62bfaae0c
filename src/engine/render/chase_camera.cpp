#include "engine/render/chase_camera.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/time.h"
#include "engine/render/internal/camera_follow.h"

namespace mh {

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
  if (VehicleController* t = target_.get())
    engine::followTarget(gameObject(), t->gameObject(), distance, height, lookHeight, followSpeed,
                         0, true);
}

void ChaseCamera::onEnable() {
  markActivated();
  snap();
}

void ChaseCamera::onLateUpdate() {
  if (VehicleController* t = target_.get())
    engine::followTarget(gameObject(), t->gameObject(), distance, height, lookHeight, followSpeed,
                         time::deltaTime(), false);
}

}  // namespace mh
