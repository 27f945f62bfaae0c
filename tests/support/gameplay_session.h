#pragma once
// One run of the real game under its automation driver, in a level of the gameplay scene,
// with the commands that level checks send most. Each action answers whether the driver
// took it, so that a check stops at the first command that went wrong.

#include <gtest/gtest.h>

#include <string>

#include "support/driver_process.h"

namespace mh::test {

constexpr double kFrame = 1.0 / 60;  ///< game seconds per headless frame

/// "Gameplay.field[index]": a slot of a level controller's list field.
std::string slot(const std::string& field, int index);

class GameplaySession {
 public:
  /// Starts `level` with garage vehicle `vehicle`, as the level selection does.
  [[nodiscard]] ::testing::AssertionResult start(int level, int vehicle = 0);
  /// Runs the splash and the main menu first, as a player does: the ad service is then set
  /// up and its interstitials loaded.
  [[nodiscard]] ::testing::AssertionResult throughTheMainMenu();

  json send(const json& command) { return driver_.send(command.dump()); }
  /// Whether the driver took the command.
  [[nodiscard]] ::testing::AssertionResult ok(const json& command);
  /// The `value` of a `get`.
  json get(const std::string& ref) { return send({{"op", "get"}, {"ref", ref}})["value"]; }
  bool shown(const std::string& ref) { return get(ref)["activeSelf"] == true; }
  double now() { return get("Time.time").get<double>(); }
  int prefsInt(const std::string& key);

  [[nodiscard]] ::testing::AssertionResult step(int frames = 1) {
    return ok({{"op", "step"}, {"frames", frames}});
  }
  [[nodiscard]] ::testing::AssertionResult waitSeconds(double seconds) {
    return ok({{"op", "wait"}, {"seconds", seconds}});
  }
  [[nodiscard]] ::testing::AssertionResult activate(const std::string& ref, bool on) {
    return ok({{"op", "activate"}, {"ref", ref}, {"value", on}});
  }
  [[nodiscard]] ::testing::AssertionResult set(const std::string& ref, const json& value) {
    return ok({{"op", "set"}, {"ref", ref}, {"value", value}});
  }
  /// Runs a handler as a button would ("Gameplay.wiperOn").
  [[nodiscard]] ::testing::AssertionResult call(const std::string& ref) {
    return ok({{"op", "call"}, {"ref", ref}});
  }

  /// Puts the selected vehicle at the centre of the first live trigger volume tagged `tag`.
  [[nodiscard]] ::testing::AssertionResult teleportInto(const std::string& tag,
                                                        const json& velocity = nullptr);
  /// Teleports into `tag` and runs the contact's frame: a rule acts on the next one.
  [[nodiscard]] ::testing::AssertionResult contact(const std::string& tag);

  /// The selected vehicle as `get` shows it, and its ref.
  json vehicle() { return get(vehicle_); }
  [[nodiscard]] const std::string& vehicleRef() const { return vehicle_; }

  int finish() { return driver_.finish(); }
  [[nodiscard]] std::string log() const { return driver_.stderrText(); }

 private:
  DriverProcess driver_{{}, {}, ""};
  std::string vehicle_ = slot("players", 0);
};

}  // namespace mh::test
