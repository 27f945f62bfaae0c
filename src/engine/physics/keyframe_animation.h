#pragma once
// Keyframed motion for cut-scene objects and camera shots: the object's local position and
// rotation follow keyframes over time. It plays while its object is active and starts from
// its first keyframe each time the object becomes active, so switching a cut-scene object on
// makes it play. After the last keyframe it holds there, or starts again when it loops.
// Between keyframes positions move in straight lines and rotations turn the short way.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class KeyframeAnimation final : public Component {
 public:
  static void describe(Describe<KeyframeAnimation>& d);

  /// Seconds since it started playing (game time, wrapped when looping).
  [[nodiscard]] double playTime() const noexcept;
  /// Time of the last keyframe, s.
  [[nodiscard]] float duration() const noexcept { return times.empty() ? 0 : times.back(); }
  /// Whether it reached the last keyframe and holds there (never when looping).
  [[nodiscard]] bool finished() const noexcept;

  void onEnable() override;
  void onUpdate() override;

  // Designer fields. At least one keyframe; positions and rotations each have one entry per
  // time, or none (that part of the transform is left alone).
  std::vector<float> times;     ///< s from the start, 0 or more, rising
  std::vector<Vec3> positions;  ///< local positions, m
  std::vector<Vec3> rotations;  ///< local rotations, Euler degrees
  bool loop = false;            ///< starts again after the last keyframe

 private:
  void apply(double t);
  double elapsed_ = 0;  // game time played since the object became active, s
};

}  // namespace mh
