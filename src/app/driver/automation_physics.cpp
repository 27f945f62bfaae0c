// The automation driver's commands on bodies and vehicles: placing an object with its body,
// holding a vehicle's inputs, and the autopilot.
#include <cmath>

#include "app/autopilot.h"
#include "app/driver/automation_driver.h"
#include "app/driver/driver_command.h"
#include "app/driver/ref_resolver.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/internal/field_json.h"

namespace mh::app {
namespace {

using nlohmann::json;

// Positions and velocities beyond this, m and m/s, on any axis are no place or motion a body
// can be given: physics would overflow within a few steps.
constexpr float kMaxPlace = 1e7f;

Vec3 vectorField(const Command& c, const char* key) {
  Vec3 v;
  if (!engine::readVec3(c.require(key), v)) throw c.wrong(key, "[x, y, z]");
  return v;
}

/// A position or velocity field, each axis within kMaxPlace.
Vec3 placeField(const Command& c, const char* key) {
  const Vec3 v = vectorField(c, key);
  if (!(std::fabs(v.x) <= kMaxPlace && std::fabs(v.y) <= kMaxPlace && std::fabs(v.z) <= kMaxPlace))
    throw c.wrong(key, "[x, y, z] of numbers from -1e7 to 1e7");
  return v;
}

/// A static int of a game class, which the autopilot needs the game to have.
int gameStatic(const char* type, const char* name) {
  const TypeInfo* info = Registry::get().find(type);
  const StaticInfo* st = info ? info->staticField(name) : nullptr;
  if (!st || st->kind != FieldKind::integer) {
    throw GameFailed(std::string("autopilot: the game has no ") + type + "." + name);
  }
  return *static_cast<const int*>(st->address);
}

VehicleController& vehicleOf(const char* op, const Target& t) {
  GameObject& o = objectOf(t);
  auto* vehicle = o.getComponent<VehicleController>();
  if (!vehicle)
    throw DriverError(std::string(op) + ": object " + o.path() + " has no VehicleController");
  return *vehicle;
}

}  // namespace

AutomationDriver::Reply AutomationDriver::teleport(const Command& c) {
  GameObject& object = objectOf(resolveRef(c.string("ref"), engine_));
  const json& to = c.require("to");
  Vec3 position;
  Quat rotation = object.rotation();
  if (to.is_array()) {
    position = placeField(c, "to");
  } else if (to.is_string()) {
    // As "place A at M": its position, then its rotation.
    const GameObject& marker = objectOf(resolveRef(to.get<std::string>(), engine_));
    position = marker.position();
    rotation = marker.rotation();
  } else if (to.is_object() && to.size() == 1 && to.contains("tag") && to["tag"].is_string()) {
    const std::string tag = to["tag"].get<std::string>();
    const auto centre = triggerCentre(engine_, tag);
    if (!centre) {
      throw NothingThereNow("teleport: no enabled trigger volume tagged \"" + log::excerpt(tag) +
                            "\" is active in the hierarchy");
    }
    position = *centre;
  } else {
    throw c.wrong("to", "[x, y, z], a ref, or {\"tag\": T}");
  }
  if (c.has("rotation")) rotation = Quat::fromEuler(vectorField(c, "rotation"));
  std::optional<Vec3> velocity;
  if (c.has("velocity")) velocity = placeField(c, "velocity");
  physics::teleport(object, position, rotation, velocity);
  return json::object();
}

AutomationDriver::Reply AutomationDriver::drive(const Command& c) {
  VehicleController& vehicle = vehicleOf("drive", resolveRef(c.string("ref"), engine_));
  const bool anyInput = c.has("throttle") || c.has("brake") || c.has("steer");
  if (c.has("release")) {
    if (c.require("release") != true) throw c.wrong("release", "true");
    if (anyInput) throw DriverError("drive: release goes alone, without throttle, brake or steer");
    vehicle.releaseInputs();
    return json::object();
  }
  if (!anyInput) throw DriverError("drive: give throttle, brake or steer, or release: true");
  // Inputs not given keep the values held so far.
  DriveInput input = vehicle.inputsHeld() ? vehicle.currentInput() : DriveInput{};
  const double throttle = c.has("throttle") ? c.number("throttle", 0, 1) : input.throttle;
  const double brake = c.has("brake") ? c.number("brake", 0, 1) : input.brake;
  const double steer = c.has("steer") ? c.number("steer", -1, 1) : input.steer;
  input = {static_cast<float>(throttle), static_cast<float>(brake), static_cast<float>(steer)};
  vehicle.holdInputs(input);
  return json::object();
}

AutomationDriver::Reply AutomationDriver::autopilot(const Command& c) {
  const bool on = c.boolean("value");
  VehicleController* vehicle = nullptr;
  int level = 0;
  if (on) {
    // The selected vehicle, as the level controller picks it.
    const int index = gameStatic("VehicleSelectionN", "_index");
    level = gameStatic("LevelSelection", "LevelNo");
    if (index < 0 || level < 0) {
      throw GameFailed(
          "autopilot: VehicleSelectionN._index and LevelSelection.LevelNo must be 0 or more");
    }
    try {
      vehicle = &vehicleOf("autopilot",
                           resolveRef("Gameplay.players[" + std::to_string(index) + "]", engine_));
    } catch (const DriverError& e) {
      throw GameFailed("autopilot: no selected vehicle: " + e.message());
    }
  }
  if (VehicleController* old = autopiloted_.get(); old && old->inputSource() == autopilot_) {
    old->setInputSource(nullptr);
  }
  autopiloted_.reset();
  autopilot_.reset();
  if (!on) return json::object();
  engine::Engine& engine = engine_;
  autopilot_ = std::make_shared<Autopilot>([&engine, level] { return levelRoute(engine, level); });
  vehicle->setInputSource(autopilot_);
  autopiloted_ = vehicle;
  return json::object();
}

}  // namespace mh::app
