#pragma once
// A tappable button. A click runs its bindings in order, when it is interactable and its
// object is active in the hierarchy.

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace mh {

template <class C> class Describe;

class Button final : public Component {
 public:
  static void describe(Describe<Button>& d);

  /// Runs the bindings as a tap does; false when the button ignored it.
  bool click();

  bool interactable = true;       ///< a non-interactable button ignores taps
  std::vector<Binding> onClick;   ///< handlers a tap runs, in order
};

}  // namespace mh
