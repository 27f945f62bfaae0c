#include "engine/physics/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/core/internal/guard.h"
#include "engine/core/log.h"
#include "engine/physics/internal/physics_world.h"

namespace mh {
namespace {

constexpr float kMsToKmh = 3.6f;
constexpr float kStandstillKmh = 1;  // slower than this, brake means reverse
constexpr float kFadeKmh = 2;        // the drive force fades out over this much below the maximum

float approach(float from, float to, float maxStep) noexcept {
  if (std::abs(to - from) <= maxStep) return to;
  return from + (to > from ? maxStep : -maxStep);
}

const RigidBody* chassisOf(const VehicleController& v) noexcept {
  return v.gameObject().getComponent<RigidBody>();
}

// The fraction of the drive force left `margin` km/h below a speed limit: none at or past it
// (and none when the margin is not a number), all of it from kFadeKmh below.
float fade(float margin) noexcept {
  const float f = margin / kFadeKmh;
  return f > 0 ? std::min(f, 1.0f) : 0;
}

}  // namespace

void VehicleController::describe(Describe<VehicleController>& d) {
  d.field("engineRunning", &VehicleController::engineRunning_)
      .field("engineTorque", &VehicleController::engineTorque_)
      .field("maxSpeed", &VehicleController::maxSpeed_)
      .field("maxReverseSpeed", &VehicleController::maxReverseSpeed_)
      .field("driveRatio", &VehicleController::driveRatio_)
      .field("brakeTorque", &VehicleController::brakeTorque_)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle_)
      .field("steerSpeed", &VehicleController::steerSpeed_)
      .field("rollingResistance", &VehicleController::rollingResistance_)
      .field("wheels", &VehicleController::wheels_);
  d.property("engineRunning", &VehicleController::engineRunning)
      .property("engineTorque", &VehicleController::engineTorque)
      .property("maxSpeed", &VehicleController::maxSpeed)
      .property("speed", &VehicleController::speed);
  d.check([](const VehicleController& v) -> std::string {
    // Written so that NaN and infinity fail too.
    if (!(std::isfinite(v.engineTorque_) && v.engineTorque_ >= 0))
      return "engineTorque: expected 0 or more";
    if (!(std::isfinite(v.maxSpeed_) && v.maxSpeed_ >= 0))
      return "maxSpeed: expected 0 km/h or more";
    if (!(std::isfinite(v.maxReverseSpeed_) && v.maxReverseSpeed_ >= 0))
      return "maxReverseSpeed: expected 0 km/h or more";
    if (!(std::isfinite(v.driveRatio_) && v.driveRatio_ > 0)) return "driveRatio: expected above 0";
    if (!(std::isfinite(v.brakeTorque_) && v.brakeTorque_ >= 0))
      return "brakeTorque: expected 0 or more";
    if (!(v.maxSteerAngle_ >= 0 && v.maxSteerAngle_ <= 80))
      return "maxSteerAngle: expected 0 to 80 degrees";
    if (!(std::isfinite(v.steerSpeed_) && v.steerSpeed_ > 0))
      return "steerSpeed: expected above 0 (full lock per second)";
    if (!(std::isfinite(v.rollingResistance_) && v.rollingResistance_ >= 0))
      return "rollingResistance: expected 0 or more";
    return "";
  });
}

void VehicleController::setEngineTorque(float torque) {
  if (!(torque >= 0) || !std::isfinite(torque)) {
    log::error("VehicleController on " + gameObject().path() + ": engine torque " +
               std::to_string(torque) + " rejected, expected 0 or more");
    return;
  }
  engineTorque_ = torque;
}

void VehicleController::setMaxSpeed(float kmh) {
  if (!(kmh >= 0) || !std::isfinite(kmh)) {
    log::error("VehicleController on " + gameObject().path() + ": maximum speed " +
               std::to_string(kmh) + " km/h rejected, expected 0 or more");
    return;
  }
  maxSpeed_ = kmh;
}

float VehicleController::speed() const noexcept {
  const RigidBody* body = chassisOf(*this);
  return body ? body->velocity().length() * kMsToKmh : 0;
}

float VehicleController::forwardSpeed() const noexcept {
  const RigidBody* body = chassisOf(*this);
  return body ? body->velocity().dot(gameObject().forward()) * kMsToKmh : 0;
}

void VehicleController::holdInputs(const DriveInput& input) noexcept { held_ = input.clamped(); }
void VehicleController::releaseInputs() noexcept { held_.reset(); }

void VehicleController::setInputSource(std::shared_ptr<VehicleInputSource> source) noexcept {
  source_ = std::move(source);
}

DriveInput VehicleController::currentInput() {
  if (held_) return *held_;
  if (source_) return source_->read(*this).clamped();
  return controls::playerDrive();
}

void VehicleController::onEnable() { engine::Engine::current().physics().add(*this); }

void VehicleController::onDisable() {
  engine::Engine::current().physics().remove(*this);
  steerAngle_ = 0;
}

namespace engine {

void VehicleState::drive(float dt, float gravity) {
  VehicleController& vc = *component;
  DriveInput in;
  // An input source is game code: its fault must not stop the physics step.
  guarded(&vc, "vehicle input", [&] { in = vc.currentInput(); });
  vc.lastInput_ = in;

  // A tool may write tuning values past the setters' checks: what they make non-finite is
  // left out (and said once), never handed to Bullet, where it would poison the chassis.
  auto unusable = [&] {
    if (reportedTuning) return;
    reportedTuning = true;
    log::error("VehicleController on " + vc.gameObject().path() +
               ": its tuning gives a drive force, brake or steering that is not a finite "
               "number; that part is left out until the tuning is sound");
  };
  const float kmh = vc.forwardSpeed();
  const float steer = approach(vc.steerAngle_, in.steer * vc.maxSteerAngle_,
                               vc.steerSpeed_ * vc.maxSteerAngle_ * dt);
  if (std::isfinite(steer))
    vc.steerAngle_ = steer;
  else
    unusable();

  float push = 0;   // -1..1 of the engine's force; negative drives backwards
  float brake = 0;  // 0..1 of the brakes
  if (in.throttle > 0) {
    if (kmh < -kStandstillKmh)
      brake = in.throttle;
    else
      push = in.throttle;
  }
  if (in.brake > 0) {
    if (kmh > kStandstillKmh)
      brake = std::max(brake, in.brake);
    else if (in.throttle <= 0)
      push = -in.brake;
  }
  if (!vc.engineRunning_) push = 0;
  if (push > 0) push *= fade(vc.maxSpeed_ - kmh);
  if (push < 0) push *= fade(vc.maxReverseSpeed_ + kmh);

  const btScalar mass = btScalar(1) / body->body->getInvMass();
  int driven = 0;
  for (const VehicleWheel* w : wheels) driven += w->drive ? 1 : 0;
  const float torque = std::isfinite(vc.engineTorque_) ? std::max(vc.engineTorque_, 0.0f) : 0;
  const float steerRad = vc.steerAngle_ * static_cast<float>(SIMD_PI) / 180;
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
    const VehicleWheel& w = *wheels[static_cast<std::size_t>(i)];
    float force = w.drive && driven > 0
                      ? push * torque * vc.driveRatio_ / w.radius / static_cast<float>(driven)
                      : 0;
    // Bullet's brake is the largest impulse the wheel's grip may take off its roll per step.
    float brakeImpulse = w.brake ? brake * vc.brakeTorque_ / w.radius * dt : 0;
    if (push == 0 && brake == 0)
      brakeImpulse =
          vc.rollingResistance_ * mass * gravity / static_cast<float>(wheels.size()) * dt;
    if (brakeImpulse > 0) force = 0;  // a wheel that brakes is not driven
    if (!std::isfinite(force) || !std::isfinite(brakeImpulse)) {
      unusable();
      force = brakeImpulse = 0;
    }
    vehicle->applyEngineForce(force, i);
    vehicle->setBrake(brakeImpulse, i);
    vehicle->setSteeringValue(w.steer ? steerRad : 0, i);
  }
}

void VehicleState::reportWheels() {
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
    const btWheelInfo& info = vehicle->getWheelInfo(i);
    wheels[static_cast<std::size_t>(i)]->report(info.m_raycastInfo.m_isInContact,
                                                info.m_raycastInfo.m_suspensionLength);
  }
}

void VehicleState::showWheels() {
  GameObject& chassis = component->gameObject();
  const Quat steered = Quat::angleAxis(component->steerAngle_, {0, 1, 0});
  constexpr float kTurn = 2 * SIMD_PI;
  for (int i = 0; i < static_cast<int>(wheels.size()); ++i) {
    VehicleWheel& w = *wheels[static_cast<std::size_t>(i)];
    btWheelInfo& info = vehicle->getWheelInfo(i);
    // From the chassis' own space (cheaper than Bullet's wheel transforms, and after this
    // step's move rather than before it).
    const Vec3 centre = fromBullet(body->centerOfMass + info.m_chassisConnectionPointCS +
                                   info.m_wheelDirectionCS * info.m_raycastInfo.m_suspensionLength);
    // Bullet only adds to the spin; kept within one turn it stays precise.
    info.m_rotation -= kTurn * std::floor(info.m_rotation / kTurn);
    const Quat spin = Quat::angleAxis(info.m_rotation * 180 / SIMD_PI, {1, 0, 0});
    const Quat turn = (w.steer ? steered * spin : spin) * w.restRotation();
    GameObject& o = w.gameObject();
    if (o.parent() == &chassis) {
      o.setLocalPosition(centre);
      o.setLocalRotation(turn);
    } else {
      const Quat r = chassis.rotation();
      o.setPosition(chassis.position() + r * centre);
      o.setRotation((r * turn).normalized());
    }
  }
}

}  // namespace engine

}  // namespace mh
