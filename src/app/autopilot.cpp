#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle_controller.h"

namespace mh::app {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

Vec3 level(Vec3 v) {
  v.y = 0;
  return v;
}

/// Brakes while rolling forward, then lets go: a brake held at a standstill drives backwards.
DriveInput stopping(const VehicleController& vehicle) {
  return {0, vehicle.forwardSpeed() > 1 ? 1.0f : 0.0f, 0};
}

}  // namespace

bool Autopilot::reached(const GameObject& arrow) const {
  return std::any_of(reached_.begin(), reached_.end(),
                     [&](const Handle<GameObject>& h) { return h.get() == &arrow; });
}

DriveInput Autopilot::read(const VehicleController& vehicle) {
  const Route route = route_();
  const GameObject& car = vehicle.gameObject();
  const Vec3 here = car.position();

  // The first arrow not yet reached; one counts as reached when the car comes near it or
  // has gone past it towards the point after it.
  std::optional<Vec3> target;
  for (std::size_t i = 0; i < route.arrows.size() && !target; ++i) {
    GameObject& arrow = *route.arrows[i];
    if (reached(arrow)) continue;
    const Vec3 at = arrow.position();
    std::optional<Vec3> after = route.destination;
    if (i + 1 < route.arrows.size()) after = route.arrows[i + 1]->position();
    const bool near = level(at - here).length() < kReachRadius;
    const bool past = after && level(here - at).dot(level(*after - at)) > 0;
    if (near || past) {
      reached_.emplace_back(&arrow);
      continue;
    }
    target = at;
  }
  const bool last = !target;
  if (last) target = route.destination;
  if (!target) return stopping(vehicle);
  const float distance = level(*target - here).length();
  if (last && distance < kArriveRadius) return stopping(vehicle);

  const Vec3 local = car.rotation().inverse() * (*target - here);
  const float offCourse = std::atan2(local.x, local.z) * kDegrees;  // positive: to the right
  const float turn = std::min(std::fabs(offCourse) / 90.0f, 1.0f);
  float wanted = kCruiseSpeed + (kTurnSpeed - kCruiseSpeed) * turn;
  // Slowing down towards the destination, as a player does to stop in it.
  if (last) wanted = std::min(wanted, kArriveSpeed + 2 * distance);
  const float speed = vehicle.forwardSpeed();
  DriveInput in;
  in.steer = std::clamp(offCourse / kFullLock, -1.0f, 1.0f);
  in.throttle = speed < wanted ? 1.0f : 0.0f;
  // Only while rolling forward: held at a standstill the brake would drive backwards.
  in.brake = speed > wanted + 5 ? 0.5f : 0.0f;
  return in;
}

}  // namespace mh::app
