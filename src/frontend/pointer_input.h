#pragma once
// The mouse and fingers on the scene's interface and its on-screen controls, as a player
// uses them. Each pointer (the mouse, or one finger) that goes down on the window takes
// what answers there (UiLayout::receiverAt) and keeps it until it lets go:
//   a button      is drawn pressed while the pointer stays over it, and is clicked when the
//                 pointer lets go over it again (an interactable one; one that is not takes
//                 nothing);
//   a slider      follows the pointer along its track from the press on, notifying;
//   a control     is held: a pedal or a steering button is down, the wheel turns as the
//                 pointer goes round its centre, the walking stick leans towards the pointer;
//   empty space   in the tilt mode, steers by how far right or left of the window's centre
//                 the pointer is held.
// Several fingers hold several things at once (gas with one, steering with another).
// Events arrive in window px; the effects happen when the input step hands them in, so a
// press and its release in different frames act in those frames.

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "frontend/ui_layout.h"

namespace mh::frontend {

/// Which pointer: the mouse, or a finger by its id.
using PointerId = long long;
inline constexpr PointerId kMouse = -1;

class PointerInput {
 public:
  static constexpr float kWheelLock = 2.6f;  ///< rad the wheel turns from the centre to full lock

  // --- events, in window px ------------------------------------------------------------------
  void press(PointerId id, ImVec2 at, const UiLayout& layout, bool tiltMode);
  void move(PointerId id, ImVec2 at, const UiLayout& layout);
  void release(PointerId id, ImVec2 at, const UiLayout& layout);
  /// Every pointer lets go, clicking nothing (the window lost focus, an ad took the screen).
  void cancelAll();
  /// The mouse left the window: nothing is hovered.
  void mouseLeft() noexcept { mouseInside_ = false; }

  /// Once a frame after the events: hands the held controls to the driving and walking
  /// controls, lets the wheel spring back when nobody holds it (`dt` s), and lets go of
  /// what has left the screen.
  void settle(const UiLayout& layout, float windowWidth, float dt);

  // --- what the interface shows ----------------------------------------------------------------
  enum class Look { normal, hovered, pressed };
  /// How a button, slider or control is drawn now.
  [[nodiscard]] Look look(const GameObject* object) const noexcept;
  /// How far a held walking stick leans, each of x and y in -1..1 (y down); 0 when not held.
  [[nodiscard]] ImVec2 stickLean(const GameObject* object) const noexcept;
  /// The on-screen wheel's turn, -1 .. 1.
  [[nodiscard]] float wheelTurn() const noexcept { return wheelTurn_; }
  /// The tilt a pointer held on empty space asks for (tilt mode), -1 .. 1; nothing when none.
  [[nodiscard]] std::optional<float> tilt() const noexcept { return tilt_; }
  /// The path of what the latest press reached; nothing when it reached nothing.
  [[nodiscard]] const std::optional<std::string>& lastPress() const noexcept { return lastPress_; }

 private:
  enum class Holds { button, slider, control, view };
  struct Held {
    PointerId id = kMouse;
    Holds holds = Holds::view;
    Handle<GameObject> object;  // empty for the view
    ImVec2 at;                  // the pointer now, px
    bool over = true;           // a button: the pointer is over it
    float angle = 0;            // the wheel: the pointer's angle round its centre, rad
    ImVec2 lean;                // the walking stick: how far it leans, -1..1 each (y down)
  };

  Held* find(PointerId id) noexcept;
  void drag(Held& h, const UiLayout& layout);

  std::vector<Held> held_;
  ImVec2 mouse_;  // px
  bool mouseInside_ = false;
  Handle<GameObject> hovered_;  // what the mouse is over while it holds nothing
  float wheelTurn_ = 0;         // -1 .. 1
  std::optional<float> tilt_;
  std::optional<std::string> lastPress_;
};

}  // namespace mh::frontend
