#pragma once
// The driving camera: follows its target vehicle from behind and above, smoothly, after
// everything else has moved in the frame (onLateUpdate); farther back and higher for a body
// longer than 4 m, in proportion to its length. It works while its object is active;
// switching the object on (or setting a new target) puts it straight behind the target.

#include "engine/core/handle.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"

namespace mh {

template <class C>
class Describe;

class ChaseCamera final : public Camera {
 public:
  static void describe(Describe<ChaseCamera>& d);

  /// The vehicle it follows; an empty target leaves the camera where it is.
  void setTarget(VehicleController* vehicle);
  [[nodiscard]] const Handle<VehicleController>& target() const noexcept { return target_; }
  /// Moves straight to the follow position and view.
  void snap();

  void onEnable() override;
  void onLateUpdate() override;

  // Designer fields.
  float distance = 7;     ///< behind the target, m; 0 or more
  float height = 2.5f;    ///< above the target, m
  float lookHeight = 1;   ///< the point looked at, above the target's origin, m
  float followSpeed = 5;  ///< how fast it closes on the follow position, 1/s; above 0

 private:
  void follow(const GameObject& target, float dt, bool snapTo);

  Handle<VehicleController> target_;  // designer field "target"
};

}  // namespace mh
