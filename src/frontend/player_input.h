#pragma once
// The keyboard and game controllers, as a player drives and walks with them. Keys act
// through their bindings (engine/ui/key_bindings.h: arrows and WASD drive and walk, Space
// brakes, Escape is the screen's back button, E gets in and out); game controllers through
// SDL's game controller mapping: the right trigger accelerates, the left trigger brakes,
// the left stick steers and walks, Start and B are the back button, Y gets in and out. The
// tilt mode also steers by a tilt sensor where SDL finds one (the device's accelerometer,
// or a controller's).
//
// Held keys and controller inputs are handed to the driving and walking controls once a
// frame (apply); the key actions that press buttons (back, get in / out) are collected for
// the input step to press. While a rebinding waits for a key, the next key pressed is bound
// and does nothing else; Escape gives the rebinding up.

#include <SDL2/SDL.h>

#include <optional>
#include <set>
#include <vector>

#include "engine/ui/key_bindings.h"

namespace mh::frontend {

class PlayerInput final : public keys::KeyNames {
 public:
  /// Opens the game controllers and tilt sensors attached now (more are opened as they come).
  PlayerInput();
  ~PlayerInput() override;
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  /// Takes one event of the keyboard or a controller (others are ignored).
  void handle(const SDL_Event& event);
  /// Everything held is let go (the window lost focus, an ad took the screen).
  void releaseAll() noexcept;

  /// Once a frame: the driving and walking controls from what is held now (nothing, while
  /// `blocked`: an ad or a dialog has the screen).
  void apply(bool blocked);
  /// The button actions pressed since the last call, in order.
  [[nodiscard]] std::vector<keys::Action> takeActions();
  /// The tilt a sensor reports now, -1 (left) .. 1 (right); nothing without one.
  [[nodiscard]] std::optional<float> sensorTilt() const;

  // --- keys::KeyNames: SDL's key names ---------------------------------------------------------
  [[nodiscard]] int code(std::string_view name) const override;
  [[nodiscard]] std::string name(int code) const override;

 private:
  [[nodiscard]] bool held(keys::Action action) const;
  [[nodiscard]] float axis(SDL_GameControllerAxis axis) const;  // the strongest of the pads, -1..1
  void openController(int deviceIndex);
  void keyDown(const SDL_KeyboardEvent& key);
  void buttonDown(SDL_GameControllerButton button);

  std::set<SDL_Keycode> keysHeld_;
  std::vector<SDL_GameController*> controllers_;
  SDL_Sensor* accelerometer_ = nullptr;  // the device's own, when it has one
  std::vector<keys::Action> actions_;
};

}  // namespace mh::frontend
