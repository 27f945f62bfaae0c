#include "frontend/player_input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/vehicle_input.h"

namespace mh::frontend {
namespace {

constexpr float kStickDeadZone = 0.15f;  // of full travel: a resting stick reads 0
constexpr float kFullTilt = 0.5f;        // sideways g that steers to full lock (30 degrees)
constexpr float kGravity = 9.81f;        // m/s^2

float deadZoned(float v) {
  if (std::abs(v) < kStickDeadZone) return 0;
  return std::copysign((std::abs(v) - kStickDeadZone) / (1 - kStickDeadZone), v);
}

// The larger push of the two, keeping its sign.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

PlayerInput::PlayerInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
    log::error(std::string("input: no game controllers or sensors: ") + SDL_GetError());
  // Controllers attached now arrive as device-added events too; opening happens there.
  for (int s = 0; s < SDL_NumSensors(); ++s) {
    if (SDL_SensorGetDeviceType(s) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(s);
    if (accelerometer_) break;
  }
  keys::setKeyNames(this);
}

PlayerInput::~PlayerInput() {
  keys::setKeyNames(nullptr);
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
}

void PlayerInput::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log::error(std::string("input: cannot open a game controller: ") + SDL_GetError());
    return;
  }
  if (std::find(controllers_.begin(), controllers_.end(), c) != controllers_.end()) return;
  SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
  controllers_.push_back(c);
  log::info(std::string("input: game controller \"") + SDL_GameControllerName(c) + "\"");
}

void PlayerInput::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) keyDown(event.key);
      break;
    case SDL_KEYUP:
      keysHeld_.erase(event.key.keysym.sym);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openController(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != event.cdevice.which)
          return false;
        SDL_GameControllerClose(c);
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      buttonDown(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      break;
    default:
      break;
  }
}

void PlayerInput::keyDown(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  if (const auto slot = keys::listening()) {
    keys::stopListening();
    if (code != SDLK_ESCAPE) keys::bind(*slot, code);
    return;
  }
  keysHeld_.insert(code);
  const auto action = keys::actionOf(code);
  if (action == keys::Action::back || action == keys::Action::getInOut) actions_.push_back(*action);
}

void PlayerInput::buttonDown(SDL_GameControllerButton button) {
  if (button == SDL_CONTROLLER_BUTTON_START || button == SDL_CONTROLLER_BUTTON_B)
    actions_.push_back(keys::Action::back);
  if (button == SDL_CONTROLLER_BUTTON_Y) actions_.push_back(keys::Action::getInOut);
}

void PlayerInput::releaseAll() noexcept { keysHeld_.clear(); }

bool PlayerInput::held(keys::Action action) const {
  for (bool alternative : {false, true}) {
    const int code = keys::key({action, alternative});
    if (code != 0 && keysHeld_.count(code)) return true;
  }
  return false;
}

float PlayerInput::axis(SDL_GameControllerAxis which) const {
  float v = 0;
  for (SDL_GameController* c : controllers_)
    v = stronger(v, static_cast<float>(SDL_GameControllerGetAxis(c, which)) / 32767.0f);
  return std::clamp(v, -1.0f, 1.0f);
}

void PlayerInput::apply(bool blocked) {
  if (blocked) {
    controls::setDesktopDrive({});
    controls::setDesktopWalk(0, 0);
    return;
  }
  using keys::Action;
  const float ahead = held(Action::accelerate) ? 1.0f : 0.0f;
  const float back = held(Action::brake) ? 1.0f : 0.0f;
  const float turn = (held(Action::right) ? 1.0f : 0.0f) - (held(Action::left) ? 1.0f : 0.0f);
  const float stickX = deadZoned(axis(SDL_CONTROLLER_AXIS_LEFTX));
  const float stickY = deadZoned(axis(SDL_CONTROLLER_AXIS_LEFTY));
  DriveInput drive;
  drive.throttle = std::max(ahead, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  drive.brake = std::max(
      {back, held(Action::handbrake) ? 1.0f : 0.0f, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)});
  drive.steer = stronger(turn, stickX);
  controls::setDesktopDrive(drive);
  controls::setDesktopWalk(stronger(ahead - back, -stickY), stronger(turn, stickX));
}

std::vector<keys::Action> PlayerInput::takeActions() { return std::exchange(actions_, {}); }

std::optional<float> PlayerInput::sensorTilt() const {
  float data[3] = {};
  bool read = accelerometer_ && SDL_SensorGetData(accelerometer_, data, 3) == 0;
  for (SDL_GameController* c : controllers_) {
    if (read) break;
    read = SDL_GameControllerIsSensorEnabled(c, SDL_SENSOR_ACCEL) &&
           SDL_GameControllerGetSensorData(c, SDL_SENSOR_ACCEL, data, 3) == 0;
  }
  if (!read) return std::nullopt;
  // Held in landscape, tipping the device to the right pulls gravity along its x axis.
  return std::clamp(data[0] / (kGravity * kFullTilt), -1.0f, 1.0f);
}

int PlayerInput::code(std::string_view name) const {
  const SDL_Keycode k = SDL_GetKeyFromName(std::string(name).c_str());
  return k == SDLK_UNKNOWN ? 0 : static_cast<int>(k);
}

std::string PlayerInput::name(int code) const {
  return code == 0 ? "" : SDL_GetKeyName(static_cast<SDL_Keycode>(code));
}

}  // namespace mh::frontend
