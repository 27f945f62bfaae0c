#include "engine/physics/vehicle_input.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mh {
namespace {

float clampTo(float v, float lo, float hi) noexcept {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

// The process-wide controls: read and written on the main thread only.
struct Controls {
  controls::Mode mode = controls::Mode::buttons;
  bool buttons[4] = {};
  float tilt = 0;
  float wheel = 0;
  DriveInput desktop;
  Vec2 walk;  // x = turn, y = forward
  Vec2 desktopWalk;
};

Controls& state() noexcept {
  static Controls c;
  return c;
}

// The larger push of the two, keeping its sign.
float stronger(float a, float b) noexcept { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

DriveInput DriveInput::clamped() const noexcept {
  return {clampTo(throttle, 0, 1), clampTo(brake, 0, 1), clampTo(steer, -1, 1)};
}

namespace controls {

void setMode(Mode mode) noexcept { state().mode = mode; }
Mode mode() noexcept { return state().mode; }

const char* modeName(Mode mode) noexcept {
  switch (mode) {
    case Mode::buttons:
      return "buttons";
    case Mode::tilt:
      return "tilt";
    case Mode::wheel:
      return "wheel";
  }
  return "buttons";
}

std::optional<Mode> parseMode(std::string_view name) noexcept {
  for (Mode m : {Mode::buttons, Mode::tilt, Mode::wheel})
    if (name == modeName(m)) return m;
  return std::nullopt;
}

void setButton(Button button, bool down) noexcept {
  state().buttons[static_cast<int>(button)] = down;
}
bool buttonDown(Button button) noexcept { return state().buttons[static_cast<int>(button)]; }
void setTilt(float tilt) noexcept { state().tilt = clampTo(tilt, -1, 1); }
void setWheel(float turn) noexcept { state().wheel = clampTo(turn, -1, 1); }
void setDesktopDrive(const DriveInput& input) noexcept { state().desktop = input.clamped(); }
void setDesktopWalk(float forward, float turn) noexcept {
  state().desktopWalk = {clampTo(turn, -1, 1), clampTo(forward, -1, 1)};
}
void setWalk(float forward, float turn) noexcept {
  state().walk = {clampTo(turn, -1, 1), clampTo(forward, -1, 1)};
}

DriveInput playerDrive() noexcept {
  const Controls& c = state();
  DriveInput in;
  in.throttle = c.buttons[static_cast<int>(Button::gas)] ? 1.0f : 0.0f;
  in.brake = c.buttons[static_cast<int>(Button::brake)] ? 1.0f : 0.0f;
  switch (c.mode) {
    case Mode::buttons:
      in.steer = (c.buttons[static_cast<int>(Button::right)] ? 1.0f : 0.0f) -
                 (c.buttons[static_cast<int>(Button::left)] ? 1.0f : 0.0f);
      break;
    case Mode::tilt:
      in.steer = c.tilt;
      break;
    case Mode::wheel:
      in.steer = c.wheel;
      break;
  }
  in.throttle = std::max(in.throttle, c.desktop.throttle);
  in.brake = std::max(in.brake, c.desktop.brake);
  in.steer = stronger(in.steer, c.desktop.steer);
  return in;
}

Vec2 playerWalk() noexcept {
  const Controls& c = state();
  return {stronger(c.walk.x, c.desktopWalk.x), stronger(c.walk.y, c.desktopWalk.y)};
}

Held held() noexcept {
  const Controls& c = state();
  Held h;
  std::copy(std::begin(c.buttons), std::end(c.buttons), std::begin(h.buttons));
  h.tilt = c.tilt;
  h.wheel = c.wheel;
  h.desktop = c.desktop;
  h.walk = c.walk;
  h.desktopWalk = c.desktopWalk;
  return h;
}

void hold(const Held& h) noexcept {
  std::copy(std::begin(h.buttons), std::end(h.buttons), std::begin(state().buttons));
  setTilt(h.tilt);
  setWheel(h.wheel);
  setDesktopDrive(h.desktop);
  setWalk(h.walk.y, h.walk.x);
  setDesktopWalk(h.desktopWalk.y, h.desktopWalk.x);
}

void releaseAll() noexcept {
  const Mode keep = state().mode;
  state() = Controls{};
  state().mode = keep;
}

}  // namespace controls
}  // namespace mh
