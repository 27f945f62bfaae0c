#pragma once
// An on-screen driving or walking control: the desktop front-end presses it while a pointer
// (the mouse, a finger) holds it and releases it when the pointer lets go. Gas and brake are
// pedals; left and right steer in the buttons mode; the wheel is turned round by dragging in
// the wheel mode; the walking stick is pushed from its centre on foot. A control that does
// not belong to the current mobile control mode is neither shown nor reachable.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/vehicle_input.h"

namespace mh {

template <class C>
class Describe;

class TouchControl final : public Component {
 public:
  enum class Kind { gas, brake, left, right, wheel, walk };

  static void describe(Describe<TouchControl>& d);

  /// What `control` names; nothing for a name that is none of them (refused on load).
  [[nodiscard]] std::optional<Kind> kind() const noexcept;
  /// Left and right show in the buttons mode, the wheel in the wheel mode, the rest always.
  [[nodiscard]] bool shownIn(controls::Mode mode) const noexcept;

  std::string control = "gas";  ///< "gas", "brake", "left", "right", "wheel" or "walk"
};

}  // namespace mh
