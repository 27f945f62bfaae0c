#pragma once
// One wheel of a vehicle: a child object of the vehicle, placed where the wheel's centre is
// with its suspension at rest. The vehicle controller casts a ray down from above that point
// for the suspension (wheels are not colliders). Once a frame, before drawing, the wheel object
// is moved to show suspension travel, steering and spin.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class VehicleWheel final : public Component {
 public:
  static void describe(Describe<VehicleWheel>& d);

  /// Whether the wheel touched the ground in the last fixed step.
  [[nodiscard]] bool onGround() const noexcept { return onGround_; }
  /// Current suspension length, m (rest length when in the air).
  [[nodiscard]] float suspensionLength() const noexcept { return suspensionLength_; }
  /// Where the wheel's centre sits at rest, in its parent's space (its place in the scene).
  [[nodiscard]] const Vec3& restPosition() const noexcept { return restPosition_; }
  [[nodiscard]] const Quat& restRotation() const noexcept { return restRotation_; }

  void onCreate() override;

  // Designer fields (read when the vehicle is built).
  float radius = 0.4f;                ///< m; above 0
  float suspensionRestLength = 0.3f;  ///< m; above 0
  float suspensionTravel = 0.25f;     ///< how far it may compress, m; above 0
  float suspensionStiffness = 30;     ///< spring per kg of vehicle, 1/s^2; above 0
  float dampingCompression = 2.5f;    ///< damper per kg while compressing, 1/s; 0 or more
  float dampingRelaxation = 3.5f;     ///< damper per kg while extending, 1/s; 0 or more
  float friction = 2;                 ///< grip before it slides (tyre on dirt ~1..2); 0 or more
  float rollInfluence = 0.1f;         ///< 0 = side forces act at the ground, 1 = at the centre
  bool steer = false;                 ///< turns with the steering
  bool drive = false;                 ///< the engine drives it
  bool brake = true;                  ///< the brakes act on it

  // Engine side: the vehicle controller reports the wheel's state here.
  void report(bool onGround, float suspensionLength) noexcept {
    onGround_ = onGround;
    suspensionLength_ = suspensionLength;
  }

 private:
  bool onGround_ = false;
  float suspensionLength_ = 0;
  Vec3 restPosition_;
  Quat restRotation_;
};

}  // namespace mh
