#pragma once
// The automation driver's autopilot: drives a vehicle along a route as a player would steer
// it, through the vehicle's input source (it presses no buttons). Each fixed step it asks
// the route for the guide arrows ahead and the destination, heads for the first arrow it has
// not yet reached, then for the destination, easing off the throttle for sharp turns and
// towards the destination, where it stops. With nowhere to go it brakes; with the engine off
// (the level's cut-scenes and halts) it touches nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics/vehicle_input.h"

namespace mh::engine {
class Engine;
}

namespace mh::app {

class Autopilot final : public VehicleInputSource {
 public:
  /// Where to drive, asked anew every step (the game switches its arrows as it goes).
  struct Route {
    std::vector<GameObject*> arrows;  ///< the active guide arrows, in route order
    std::optional<Vec3> destination;  ///< where the arrows lead, m, world
  };
  using RouteSource = std::function<Route()>;

  explicit Autopilot(RouteSource route) : route_(std::move(route)) {}

  [[nodiscard]] DriveInput read(const VehicleController& vehicle) override;

  static constexpr float kCruiseSpeed = 30;  ///< km/h on a straight
  static constexpr float kTurnSpeed = 12;    ///< km/h through a turn of 90 degrees or more
  static constexpr float kReachRadius = 5;   ///< an arrow this close (m, level) is reached
  static constexpr float kFullLock = 30;     ///< degrees off course that take full lock
  static constexpr float kArriveRadius = 2;  ///< the destination this close (m, level) is reached
  static constexpr float kArriveSpeed = 6;   ///< km/h on the last metres to the destination

 private:
  [[nodiscard]] bool reached(const GameObject& arrow) const;

  RouteSource route_;
  std::vector<Handle<GameObject>> reached_;  // arrows passed so far, which it heads for no more
};

/// The centre of the first trigger volume in scene order whose object has the tag, is active
/// in the hierarchy and whose collider is enabled.
[[nodiscard]] std::optional<Vec3> triggerCentre(const engine::Engine& engine,
                                                const std::string& tag);

/// The route a player follows in `level` of the running gameplay scene: the active guide
/// arrows of Gameplay.Arrows[level], then of Gameplay.Arrows1[level], towards the attach
/// point's trigger while there is one, else the destination's.
[[nodiscard]] Autopilot::Route levelRoute(engine::Engine& engine, int level);

}  // namespace mh::app
