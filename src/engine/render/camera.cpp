#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/render/character_camera.h"
#include "engine/render/chase_camera.h"

namespace mh {
namespace {
unsigned long long gActivations = 0;  // cameras switched on so far, in any scene
}  // namespace

bool Camera::outranks(const Camera& other) const noexcept {
  if (priority != other.priority) return priority > other.priority;
  return activation_ > other.activation_;
}

void Camera::markActivated() noexcept { activation_ = ++gActivations; }

std::string Camera::checkCamera(const Camera& c) {
  if (!(std::isfinite(c.fieldOfView) && c.fieldOfView >= 10 && c.fieldOfView <= 120))
    return "fieldOfView: expected 10 to 120 degrees";
  if (!(std::isfinite(c.viewDistance) && c.viewDistance >= 20 && c.viewDistance <= 10000))
    return "viewDistance: expected 20 to 10000 m";
  return "";
}

template <class C>
void Camera::describeCamera(Describe<C>& d) {
  d.field("priority", &C::priority)
      .field("fieldOfView", &C::fieldOfView)
      .field("viewDistance", &C::viewDistance);
}

template void Camera::describeCamera(Describe<ChaseCamera>& d);
template void Camera::describeCamera(Describe<CharacterCamera>& d);

}  // namespace mh
