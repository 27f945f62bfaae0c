#pragma once
// A tappable button. A click runs its bindings in order, when it is interactable and its
// object is active in the hierarchy. A button may also answer to a key: `shortcut` names a
// key action (key_bindings.h, "back" for the screen's back or pause button), and pressing
// that action's key clicks the topmost such button on screen.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class Button final : public Component {
 public:
  static void describe(Describe<Button>& d);

  /// Runs the bindings as a tap does; false when the button ignored it.
  bool click();

  /// Hears every click that ran, before its bindings (a replay's recorder); empty: none.
  inline static std::function<void(const Button&)> clickWatcher;

  bool interactable = true;      ///< a non-interactable button ignores taps
  std::vector<Binding> onClick;  ///< handlers a tap runs, in order
  std::string shortcut;          ///< the key action that clicks it; empty: none
};

}  // namespace mh
