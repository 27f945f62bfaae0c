#pragma once
// The follow motion both cameras share: close on a point behind and above a target and look
// at the target, at a rate that does not depend on the frame time.

#include <cmath>

#include "engine/core/game_object.h"

namespace mh::engine {

/// Moves `camera` towards the place `distance` behind and `height` above `target` (behind
/// along the target's level forward) and turns it to look at `lookHeight` above the target.
/// `rate` is in 1/s; `snap` jumps straight there.
inline void followTarget(GameObject& camera, const GameObject& target, float distance, float height,
                         float lookHeight, float rate, float dt, bool snap) {
  Vec3 back = target.forward();
  back.y = 0;
  back = back.length() > 1e-4f ? back.normalized() : Vec3{0, 0, 1};
  const Vec3 anchor = target.position();
  const Vec3 wanted = anchor - back * distance + Vec3{0, height, 0};
  const float blend = snap || !(rate > 0) ? 1.0f : 1.0f - std::exp(-rate * dt);
  const Vec3 at = lerp(camera.position(), wanted, blend);
  camera.setPosition(at);
  const Vec3 look = anchor + Vec3{0, lookHeight, 0} - at;
  if (look.length() > 1e-4f) camera.setRotation(Quat::lookRotation(look));
}

}  // namespace mh::engine
