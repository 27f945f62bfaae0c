#pragma once
// A drivable vehicle: the rigid body on its object is the chassis, and its wheels (child
// objects with a VehicleWheel each) hold it up on ray-cast suspensions. Throttle, brake and
// steering come from inputs held on it, its input source, or the player's controls (see
// vehicle_input.h), read once per fixed step.
//
// Driving model, per fixed step:
// - engine force: engineTorque * driveRatio / wheel radius * throttle, shared by the driven
//   wheels, only while the engine runs; it fades out over the last 2 km/h below maxSpeed and
//   is cut at maxSpeed, so the vehicle levels off there;
// - brake: brakeTorque / wheel radius on each braking wheel while the vehicle rolls forward;
//   held at a standstill (below 1 km/h) with no throttle, it drives backwards instead, up to
//   maxReverseSpeed; throttle while rolling backwards brakes;
// - steering: the steered wheels turn towards steer * maxSteerAngle at steerSpeed;
// - rolling resistance (a brake of rollingResistance times the weight) slows a vehicle that
//   is neither driven nor braked, so a still vehicle with its engine off stays still.
// A vehicle whose chassis is kinematic does not drive; its wheels rest.
//
// Faults of the scene data, logged once, never fatal: no rigid body on the object (it does
// nothing), no wheels or an empty wheel reference (the vehicle is a plain body).

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/vehicle_input.h"
#include "engine/physics/vehicle_wheel.h"

namespace mh {

namespace engine {
class PhysicsWorld;
struct VehicleState;
}  // namespace engine

template <class C>
class Describe;

class VehicleController final : public Component {
 public:
  static void describe(Describe<VehicleController>& d);

  // --- engine ----------------------------------------------------------------------------------
  /// While clear, the engine gives no drive force (brakes and steering still work).
  [[nodiscard]] bool engineRunning() const noexcept { return engineRunning_; }
  void setEngineRunning(bool running) noexcept { engineRunning_ = running; }
  /// Engine torque, in its own units (drive force = torque * driveRatio / wheel radius, N).
  [[nodiscard]] float engineTorque() const noexcept { return engineTorque_; }
  /// A negative or non-finite value is logged and leaves the torque unchanged.
  void setEngineTorque(float torque);
  /// Maximum speed, km/h: the drive force is cut there.
  [[nodiscard]] float maxSpeed() const noexcept { return maxSpeed_; }
  /// A negative or non-finite value is logged and leaves the maximum unchanged.
  void setMaxSpeed(float kmh);

  // --- motion ----------------------------------------------------------------------------------
  /// Speed of the chassis, km/h, whatever its direction.
  [[nodiscard]] float speed() const noexcept;
  /// Speed along the vehicle's forward axis, km/h; negative when rolling backwards.
  [[nodiscard]] float forwardSpeed() const noexcept;
  /// Current angle of the steered wheels, degrees; positive to the right.
  [[nodiscard]] float steerAngle() const noexcept { return steerAngle_; }

  // --- inputs ----------------------------------------------------------------------------------
  /// Holds these inputs until changed or released, ahead of every other source.
  void holdInputs(const DriveInput& input) noexcept;
  void releaseInputs() noexcept;
  [[nodiscard]] bool inputsHeld() const noexcept { return held_.has_value(); }
  /// Drives from this source (an autopilot) until cleared with nullptr.
  void setInputSource(std::shared_ptr<VehicleInputSource> source) noexcept;
  [[nodiscard]] const std::shared_ptr<VehicleInputSource>& inputSource() const noexcept {
    return source_;
  }
  /// The inputs that drove the vehicle in the last fixed step.
  [[nodiscard]] const DriveInput& lastInput() const noexcept { return lastInput_; }
  /// The inputs the vehicle will read in the next fixed step.
  [[nodiscard]] DriveInput currentInput();

  [[nodiscard]] const std::vector<Handle<VehicleWheel>>& wheels() const noexcept { return wheels_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class engine::PhysicsWorld;
  friend struct engine::VehicleState;
  bool engineRunning_ = true;
  float engineTorque_ = 250;                  // own units; 0 or more
  float maxSpeed_ = 120;                      // km/h; 0 or more
  float maxReverseSpeed_ = 20;                // km/h; 0 or more
  float driveRatio_ = 4;                      // engine to wheels; above 0
  float brakeTorque_ = 1500;                  // per braking wheel, N*m; 0 or more
  float maxSteerAngle_ = 35;                  // degrees, 0..80
  float steerSpeed_ = 3;                      // full lock per second, 1/s; above 0
  float rollingResistance_ = 0.015f;          // fraction of the weight; 0 or more
  std::vector<Handle<VehicleWheel>> wheels_;  // designer field "wheels"

  std::optional<DriveInput> held_;
  std::shared_ptr<VehicleInputSource> source_;
  DriveInput lastInput_;
  float steerAngle_ = 0;
  engine::VehicleState* state_ = nullptr;  // the physics world's side while in play
};

}  // namespace mh
