#pragma once
// Turns the scene's sky slowly. From its start it sets the "_Rotation" of whatever sky
// material the weather has put up to the game time since start times `repeatRate`, once at
// once and then every `repeatRate` seconds. The angle is worked out from the clock each
// time, so late or skipped calls never make it drift, and a weather change simply has the
// new sky take the next angle.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class skyBox final : public Component {
 public:
  static void describe(Describe<skyBox>& d);

  /// Schedules `RotateSkyboxContinuously` now and then every `repeatRate` s.
  void onStart() override;
  /// The current sky's "_Rotation" = game time since start, s, times `repeatRate`.
  void RotateSkyboxContinuously();

  // --- scene data (designer fields, in this order) --------------------------------------------
  float rotationSpeed = 2;   ///< designer value; not read
  float repeatRate = 0.02f;  ///< s between updates, and degrees of sky per second; above 0

 private:
  bool reportedNoSky_ = false;  // the missing sky has been logged once
};

}  // namespace mh
