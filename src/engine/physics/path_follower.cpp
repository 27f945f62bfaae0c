/*
 * Moves an object along a list of waypoint objects at constant speed, turning it to face its
 * horizontal direction of travel. Each update spends a distance budget across as many waypoints as
 * it reaches, then writes position and rotation once. The index of the next waypoint and a fault
 * flag carry over between frames; either can end the motion until restart() clears both.
 */
#include "engine/physics/path_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace mh {
namespace {

// Turns `from` towards `to` by at most `maxDegrees`.
Quat turnTowards(const Quat& from, const Quat& to, float maxDegrees) noexcept {
  // q and -q are the same rotation, hence the abs; the min keeps rounding from pushing acos out of
  // its domain.
  const float dot =
      std::min(1.0f, std::abs(from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w));
  const float angle = 2 * std::acos(dot) * 180 / 3.14159265f;
  // Also keeps a near-zero angle out of the division below. For 90 degrees to go and 9 allowed,
  // slerp gets 0.1.
  if (angle <= maxDegrees || angle < 1e-3f) return to;
  return slerp(from, to, maxDegrees / angle);
}

}  // namespace

void PathFollower::describe(Describe<PathFollower>& d) {
  d.field("waypoints", &PathFollower::waypoints)
      .field("speed", &PathFollower::speed)
      .field("loop", &PathFollower::loop)
      .field("turnSpeed", &PathFollower::turnSpeed);
  d.property("pathFollowerEnabled", &PathFollower::enabled);
  d.check([](const PathFollower& p) -> std::string {
    // Written so that NaN and infinity fail too.
    if (!(std::isfinite(p.speed) && p.speed >= 0)) return "speed: expected 0 m/s or more";
    if (!(std::isfinite(p.turnSpeed) && p.turnSpeed >= 0))
      return "turnSpeed: expected 0 degrees/s or more";
    return "";
  });
}

bool PathFollower::finished() const noexcept {
  // Without looping, next_ stays at the list's size once the last waypoint is reached.
  return !loop && !waypoints.empty() && next_ >= static_cast<int>(waypoints.size());
}

void PathFollower::restart() noexcept {
  next_ = 0;
  faulted_ = false;
}

void PathFollower::onUpdate() {
  const int count = static_cast<int>(waypoints.size());
  if (count == 0 || faulted_ || finished()) return;
  GameObject& self = gameObject();
  Vec3 at = self.position();
  Vec3 heading;
  float budget = speed * time::deltaTime();
  // A loop whose waypoints all stand on one spot would go round for ever in one frame.
  for (int visits = 0; budget > 0 && next_ < count && visits <= count; ++visits) {
    GameObject* waypoint = waypoints[static_cast<std::size_t>(next_)].get();
    if (!waypoint) {
      // Set so that the error is logged once, not every frame; the distance already covered this
      // frame is still applied below.
      faulted_ = true;
      log::error("PathFollower on " + self.path() + ": waypoints[" + std::to_string(next_) +
                 "] is an empty reference; the object stops there");
      break;
    }
    const Vec3 to = waypoint->position() - at;
    const float gap = to.length();
    // Standing on a waypoint gives no direction, so the previous leg's heading is kept.
    if (gap > 1e-6f) heading = to;
    if (gap > budget) {
      at += to * (budget / gap);
      break;
    }
    at = waypoint->position();
    // What is left goes to the next leg: a budget of 0.5 m and a gap of 0.2 m leave 0.3 m, so
    // corners cost no speed.
    budget -= gap;
    if (++next_ == count && loop) next_ = 0;
  }
  self.setPosition(at);
  // Slopes don't tilt the object, and a purely vertical leg leaves its rotation as it was.
  heading.y = 0;
  if (heading.length() > 1e-5f) {
    const Quat facing = Quat::lookRotation(heading.normalized());
    // A turnSpeed of 0 means facing the heading at once.
    self.setRotation(turnSpeed > 0
                         ? turnTowards(self.rotation(), facing, turnSpeed * time::deltaTime())
                         : facing);
  }
}

}  // namespace mh
