#pragma once
// Moves its object along a chain of waypoint objects at a set speed while it is enabled,
// facing its direction of travel (turning about the vertical only, so an animal stays
// upright). From wherever it stands it heads for the first waypoint, then the next; after
// the last it stops there, or heads for the first again when it loops. Disabling it stops
// the object where it is; enabling it again goes on towards the same waypoint.
// An empty waypoint reference is a fault of the scene data: logged once, the object stops.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace mh {

class GameObject;
template <class C>
class Describe;

class PathFollower final : public Component {
 public:
  static void describe(Describe<PathFollower>& d);

  /// The waypoint it is heading for (equal to the count once it stopped at the end).
  [[nodiscard]] int nextWaypoint() const noexcept { return next_; }
  /// Whether it reached the last waypoint and stopped there (never when looping).
  [[nodiscard]] bool finished() const noexcept;
  /// Heads for the first waypoint again.
  void restart() noexcept;

  void onUpdate() override;

  // Designer fields.
  std::vector<Handle<GameObject>> waypoints;  ///< the chain, in order
  float speed = 1.5f;                         ///< m/s; 0 or more
  bool loop = false;                          ///< after the last, on to the first again
  float turnSpeed = 270;                      ///< degrees/s; 0 = faces the new way at once

 private:
  int next_ = 0;
  bool faulted_ = false;
};

}  // namespace mh
