#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/driver/driver_error.h"
#include "app/driver/ref_resolver.h"
#include "engine/core/internal/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/vehicle_controller.h"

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
  // While a cut-scene holds the vehicle, with the engine off, a player's hands are off the
  // controls; the route is taken up again once the engine runs.
  if (!vehicle.engineRunning()) return {};
  const Route route = route_();
  const GameObject& car = vehicle.gameObject();
  const Vec3 here = car.position();

  // The first arrow not yet reached; one counts as reached when the car comes near it or
  // has gone past it along the way the route runs there: the leg from the arrow before, or,
  // for the first, the leg on to the point after it. (Judged by the leg after, an arrow on
  // a bend sharper than a right angle would count as passed before the car got there.)
  std::optional<Vec3> target;
  for (std::size_t i = 0; i < route.arrows.size() && !target; ++i) {
    GameObject& arrow = *route.arrows[i];
    if (reached(arrow)) continue;
    const Vec3 at = arrow.position();
    std::optional<Vec3> way;
    if (i > 0)
      way = at - route.arrows[i - 1]->position();
    else if (route.arrows.size() > 1)
      way = route.arrows[1]->position() - at;
    else if (route.destination)
      way = *route.destination - at;
    const bool near = level(at - here).length() < kReachRadius;
    const bool past = way && level(here - at).dot(level(*way)) > 0;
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

std::optional<Vec3> triggerCentre(const engine::Engine& engine, const std::string& tag) {
  std::optional<Vec3> centre;
  engine.forEachObject([&](GameObject& o) {
    if (centre || !o.activeInHierarchy() || !o.compareTag(tag)) return;
    for (const auto& comp : o.components()) {
      const auto* collider = dynamic_cast<const Collider*>(comp.get());
      if (collider && collider->isTrigger() && collider->enabled()) {
        centre = collider->worldCenter();
        return;
      }
    }
  });
  return centre;
}

// Each arrow group's active children in order, or the group itself when it has none.
Autopilot::Route levelRoute(engine::Engine& engine, int level) {
  Autopilot::Route route;
  for (const char* field : {"Arrows", "Arrows1"}) {
    GameObject* group = nullptr;
    try {
      group = &objectOf(
          resolveRef(std::string("Gameplay.") + field + "[" + std::to_string(level) + "]", engine));
    } catch (const DriverError&) {
      continue;  // not in this scene, or not set: no arrows there
    }
    if (!group->activeInHierarchy()) continue;
    if (group->childCount() == 0) route.arrows.push_back(group);
    for (const auto& arrow : group->children())
      if (arrow->activeInHierarchy()) route.arrows.push_back(arrow.get());
  }
  route.destination = triggerCentre(engine, "enter");
  if (!route.destination) route.destination = triggerCentre(engine, "pick");
  return route;
}

}  // namespace mh::app
