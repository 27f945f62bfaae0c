#pragma once
// The automation driver: scripts, tests and tools drive and inspect the running game through
// it. `mudhaul --automate` starts the game at build index 0 (or --scene) and runs its first
// frame, then reads one JSON command per line on standard input and answers each with one
// JSON line on standard output, flushed: {"ok":true, ...} (with "value" where the command
// reads something) or {"ok":false,"code":"...","error":"..."} (codes in driver_error.h). A
// command that is answered with an error changed nothing, and the driver reads on; but a prefs
// set whose value did not reach the disk answers code "failed", the value held in memory until
// it lands. End of input, or the quit command, ends the run with status 0. Standard output
// carries the replies and nothing else; logs go to standard error.
//
// Bounds, so that no line can crash the game or hold the driver for days: a line is at most
// kMaxLineBytes, its JSON nested at most 256 deep (parse_error past them); step runs at most
// kMaxStepFrames, wait at most kMaxWaitSeconds of game time (limit past them), and a wait
// whose length the time scale makes unreachable (0, or so slow that it would take more frames
// than the longest wait at scale 1) answers limit before any frame runs.
//
// Commands (fields after the op; see README.md for the full contract):
//   load {scene}             step {frames}            wait {seconds, until?: {ref, key?, value}}
//   call {ref, arg?}         click {ref}              get {ref}        set {ref, value}
//   activate {ref, value}    prefs {get|set, type, value?}
//   teleport {ref, to, rotation?, velocity?}         drive {ref, throttle?, brake?, steer?} |
//   drive {ref, release}     autopilot {value}
//   ads {fill|latency|requests|onScreen|close|reward}
//   app {event}              log {since?}             screenshot {file}        quit {}
//   tap {x, y, drag?}        key {key, down}          (tap, key, screenshot: with --window)
// Refs are described in ref_resolver.h, values in value_reader.h.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/options.h"
#include "engine/core/internal/engine.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/sdk/internal/simulated_ad_network.h"

namespace mh::frontend {
class Desktop;
}

namespace mh::app {

class Autopilot;
class Command;

class AutomationDriver {
 public:
  static constexpr std::size_t kMaxLineBytes = 1 << 20;   ///< a command line, at most
  static constexpr long long kMaxStepFrames = 1'000'000;  ///< frames of one step, at most
  static constexpr double kMaxWaitSeconds = 100'000;      ///< game time of one wait, s, at most

  /// Drives `engine`; `ads` is the simulated ad network behind the ads command (nullptr: the
  /// command answers that there is none). Both must outlive the driver.
  AutomationDriver(engine::Engine& engine, engine::SimulatedAdNetwork* ads) noexcept
      : engine_(engine), ads_(ads) {}

  /// Gives the screenshot, tap and key commands the window (nullptr: there is none; it must
  /// outlive the driver).
  void attachWindow(frontend::Desktop* desktop) noexcept { desktop_ = desktop; }

  /// Carries out one command line and answers its reply line (without the newline).
  [[nodiscard]] std::string handle(std::string_view line);
  /// The quit command was carried out.
  [[nodiscard]] bool quitting() const noexcept { return quitting_; }

 private:
  using Reply = nlohmann::json;  // the reply's fields after "ok"

  Reply dispatch(const nlohmann::json& command);

  // Time and scenes (automation_driver.cpp).
  Reply load(const Command& c);
  Reply step(const Command& c);
  Reply wait(const Command& c);
  Reply app(const Command& c);
  Reply log(const Command& c);
  Reply quit(const Command& c);
  Reply prefs(const Command& c);
  // Fields, handlers and objects (automation_fields.cpp).
  Reply get(const Command& c);
  Reply set(const Command& c);
  Reply call(const Command& c);
  Reply click(const Command& c);
  Reply activate(const Command& c);
  // Bodies and vehicles (automation_physics.cpp).
  Reply teleport(const Command& c);
  Reply drive(const Command& c);
  Reply autopilot(const Command& c);
  // The simulated ad network (automation_ads.cpp).
  Reply ads(const Command& c);
  // The window (automation_driver.cpp, automation_window.cpp).
  Reply screenshot(const Command& c);
  Reply tap(const Command& c);
  Reply key(const Command& c);

  engine::Engine& engine_;
  engine::SimulatedAdNetwork* ads_;
  frontend::Desktop* desktop_ = nullptr;
  bool quitting_ = false;
  Handle<VehicleController> autopiloted_;  // the vehicle the autopilot drives, if any
  std::shared_ptr<Autopilot> autopilot_;   // its input source while it does
};

/// Starts the game as `options` say and runs the driver on standard input and output; with
/// `options.window`, in the desktop window, drawn after each command that ran frames (and
/// closing the window ends the run as the end of input does). Answers the process's exit
/// status.
int runAutomation(const Options& options);

}  // namespace mh::app
