/*
 * Plays keyframed motion on the object's local transform. Each update adds the frame's delta time
 * to a running clock, playTime() wraps or clamps that clock, and apply() writes the pose
 * interpolated at the result. Enabling sets the clock back to 0 and applies that pose at once. The
 * data check enforces the rising times and matching list lengths that apply() relies on.
 */
#include "engine/physics/keyframe_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace mh {

void KeyframeAnimation::describe(Describe<KeyframeAnimation>& d) {
  d.field("times", &KeyframeAnimation::times)
      .field("positions", &KeyframeAnimation::positions)
      .field("rotations", &KeyframeAnimation::rotations)
      .field("loop", &KeyframeAnimation::loop);
  d.check([](const KeyframeAnimation& a) -> std::string {
    const std::size_t n = a.times.size();
    if (n == 0) return "times: expected at least one keyframe";
    for (std::size_t i = 0; i < n; ++i) {
      // Negated comparisons, so that a NaN time is rejected as well.
      if (!(a.times[i] >= 0)) return "times[" + std::to_string(i) + "]: expected 0 s or more";
      if (i > 0 && !(a.times[i] > a.times[i - 1]))
        return "times[" + std::to_string(i) + "]: expected later than the keyframe before it";
    }
    if (!a.positions.empty() && a.positions.size() != n)
      return "positions: expected one per time (" + std::to_string(n) + ") or none";
    if (!a.rotations.empty() && a.rotations.size() != n)
      return "rotations: expected one per time (" + std::to_string(n) + ") or none";
    if (a.positions.empty() && a.rotations.empty()) return "expected positions, rotations or both";
    return "";
  });
}

double KeyframeAnimation::playTime() const noexcept {
  const double length = duration();
  // A lone keyframe at 0 s gives length 0, for which fmod would return NaN. With length 4, 9.5 s
  // elapsed gives 1.5 when looping and 4 when not.
  if (loop && length > 0) return std::fmod(elapsed_, length);
  return std::min(elapsed_, length);
}

bool KeyframeAnimation::finished() const noexcept { return !loop && elapsed_ >= duration(); }

void KeyframeAnimation::onEnable() {
  elapsed_ = 0;
  apply(0);
}

void KeyframeAnimation::onUpdate() {
  elapsed_ += time::deltaTime();
  apply(playTime());
}

void KeyframeAnimation::apply(double t) {
  const std::size_t n = times.size();
  if (n == 0) return;
  // Keyframe k starts the segment t falls in; f is how far into it.
  std::size_t k = 0;
  // Up to the first keyframe's time both stay 0, which holds the first pose.
  float f = 0;
  if (t >= times.back()) {
    k = n - 1;
  } else if (t > times.front()) {
    // The keyframe before the first one later than t: times 0, 2, 5 with t = 3 give k = 1 and f =
    // 1/3.
    k = static_cast<std::size_t>(
            std::upper_bound(times.begin(), times.end(), static_cast<float>(t)) - times.begin()) -
        1;
    f = static_cast<float>((t - times[k]) / (times[k + 1] - times[k]));
  }
  const std::size_t k1 = std::min(k + 1, n - 1);
  GameObject& o = gameObject();
  // An empty list never matches n here, so that part of the transform is left alone.
  if (positions.size() == n) o.setLocalPosition(lerp(positions[k], positions[k1], f));
  if (rotations.size() == n)
    o.setLocalRotation(slerp(Quat::fromEuler(rotations[k]), Quat::fromEuler(rotations[k1]), f));
}

}  // namespace mh
