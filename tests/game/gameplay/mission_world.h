#pragma once
// A gameplay scene for the mission rules and the cockpit: every slot the rules, the level
// scripts and the cockpit switch is filled with an object of its own, two tuned vehicles of
// the templates (the jeep, and a pickup with a second collider; not the garage's, so that the
// rules are tested on the same bodies whatever the garage holds) carry the mission rules, a
// trolley stands by, and a row of tagged trigger volumes waits away from the start for the
// vehicle to be placed in. Each volume carries a probe that notes when something touches it,
// so a test knows the frame of a contact.
//
// Initial states: `cubes`, `pkpoint`, `Arrows` and the weather objects are on; `animations`,
// `saman`, `Arrows1`, `panels` (but the intro panel), the delivery and mud particles and the
// cockpit indicators are off; the wiper buttons stand idle.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/gameplay_world.h"
#include "game/gameplay/player.h"

namespace mh::test {

/// Notes the contacts of its trigger volume, and each time it is enabled.
class MissionContactProbe final : public Component {
 public:
  static void describe(Describe<MissionContactProbe>& d);
  void onEnable() override { ++enables; }
  void onTriggerEnter(Collider&) override { ++entries; }
  void onTriggerExit(Collider&) override { ++exits; }
  int enables = 0;  // times enabled
  int entries = 0;  // contacts begun
  int exits = 0;    // contacts ended
};

class MissionWorld {
 public:
  static constexpr int kJeep = 0, kPickup = 1;  ///< vehicle indices
  static constexpr int kLevels = 6;             ///< levels 0..5; 5 has no script

  MissionWorld();

  /// Loads the level with that vehicle and runs the first frame. Level 0's intro is skipped
  /// at once, so that its objects stay out of the way.
  void start(int level, int vehicle = kJeep);

  GameplayWorld& world() noexcept { return world_; }
  [[nodiscard]] Gameplay& gameplay() { return world_.gameplay(); }
  [[nodiscard]] GameObject& object(const std::string& path) { return world_.object(path); }
  void runFrames(int count) { world_.runFrames(count); }
  void runSeconds(double seconds) { world_.runSeconds(seconds); }
  [[nodiscard]] double now() const { return world_.now(); }

  // --- the vehicle being driven ---------------------------------------------------------------
  [[nodiscard]] GameObject& vehicle();
  [[nodiscard]] Player& player();
  [[nodiscard]] RigidBody& body();
  [[nodiscard]] VehicleController& controller();

  // --- contacts ------------------------------------------------------------------------------
  /// The trigger volume "Volumes/NAME".
  [[nodiscard]] GameObject& volume(const std::string& name);
  /// Places the vehicle at rest in the volume and runs frames up to and including the frame
  /// of the contact (at most a few); the rules have not acted yet.
  void touch(const std::string& name);
  /// touch, then the frame after it, in which the rules act.
  void contact(const std::string& name) {
    touch(name);
    runFrames(1);
  }
  /// Places the vehicle on open ground and runs frames up to and including the frame in
  /// which it left the volume it was in.
  void leave(const std::string& name);

 private:
  GameplayWorld world_;
  int vehicle_ = kJeep;
};

}  // namespace mh::test
