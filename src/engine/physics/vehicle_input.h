#pragma once
// Where a vehicle's throttle, brake and steering come from.
//
// The player drives with the on-screen controls of the process-wide mobile control mode:
// touch buttons (gas, brake, left, right), tilt (the device's tilt steers) or an on-screen
// steering wheel. Gas and brake are buttons in every mode; the mode chooses what steers. The
// mode is set by one call and holds for the life of the process, across scene loads. The
// desktop front-end hands in the keyboard's and game controllers' state each frame; where it
// asks for more than the on-screen controls, it wins.
//
// A vehicle controller reads, in this order of precedence: inputs held on it (automation),
// its own input source (an autopilot), then the player's controls.

#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace mh {

class VehicleController;

/// One reading of the pedals and the steering.
struct DriveInput {
  float throttle = 0;  ///< 0..1
  float brake = 0;     ///< 0..1; at a standstill it drives backwards
  float steer = 0;     ///< -1 full left .. 1 full right
  /// The same input with every value in its range (NaN reads as 0).
  [[nodiscard]] DriveInput clamped() const noexcept;
  friend bool operator==(const DriveInput&, const DriveInput&) = default;
};

/// Something that drives a vehicle (an autopilot). Called once per fixed step on the main
/// thread while it is the vehicle's source.
class VehicleInputSource {
 public:
  virtual ~VehicleInputSource() = default;
  [[nodiscard]] virtual DriveInput read(const VehicleController& vehicle) = 0;
};

namespace controls {

enum class Mode { buttons, tilt, wheel };

/// The one setter of the mobile control mode; it holds for the life of the process.
void setMode(Mode mode) noexcept;
[[nodiscard]] Mode mode() noexcept;
/// "buttons", "tilt" or "wheel".
[[nodiscard]] const char* modeName(Mode mode) noexcept;
/// The mode with that name, or nothing for any other text.
[[nodiscard]] std::optional<Mode> parseMode(std::string_view name) noexcept;

// --- the on-screen controls (pressed and released by the user interface) ----------------------
enum class Button { gas, brake, left, right };
void setButton(Button button, bool down) noexcept;
[[nodiscard]] bool buttonDown(Button button) noexcept;
/// The device's tilt, -1 (full left) .. 1 (full right); steers in tilt mode.
void setTilt(float tilt) noexcept;
/// The on-screen wheel's turn, -1 .. 1; steers in wheel mode.
void setWheel(float turn) noexcept;

// --- the desktop front-end ----------------------------------------------------------------------
/// Keyboard and game controllers, handed in every frame (all zero when nothing is pressed).
void setDesktopDrive(const DriveInput& input) noexcept;
/// The walking stick on foot: forward -1..1 (back to forward), turn -1..1 (left to right).
void setDesktopWalk(float forward, float turn) noexcept;
void setWalk(float forward, float turn) noexcept;  ///< the on-screen walking stick

// --- reading ------------------------------------------------------------------------------------
/// What the player's controls ask of a vehicle now, in the current mode.
[[nodiscard]] DriveInput playerDrive() noexcept;
/// What the player's controls ask of a character on foot now: x = turn, y = forward.
[[nodiscard]] Vec2 playerWalk() noexcept;
/// Releases every control (the mode stays).
void releaseAll() noexcept;

// --- replays
// --------------------------------------------------------------------------------------
/// Everything the player's controls hold at one moment, the mode aside: what a replay keeps
/// of a frame and hands back in its place.
struct Held {
  bool buttons[4] = {};  ///< Gas, Brake, Left, Right
  float tilt = 0;        ///< -1..1
  float wheel = 0;       ///< -1..1
  DriveInput desktop;    ///< keyboard and game controllers
  Vec2 walk;             ///< the on-screen walking stick: x = turn, y = forward, -1..1
  Vec2 desktopWalk;      ///< the keyboard's and controllers' walking, as walk
  friend bool operator==(const Held&, const Held&) = default;
};
[[nodiscard]] Held held() noexcept;
/// Every control as `held` says (each value kept in its range).
void hold(const Held& held) noexcept;

}  // namespace controls
}  // namespace mh
