#pragma once
// One key of the key-binding panel: the button shows the key bound to its slot, and a click
// waits for the next key pressed to take that slot ("PRESS A KEY" meanwhile). Its object
// carries the Text it writes.

#include <string>

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class KeyBindingButton final : public Component {
 public:
  static void describe(Describe<KeyBindingButton>& d);

  /// The next key pressed is bound to `slot`.
  void rebind();
  /// Every frame: the Text shows the slot's key, or asks for one while it waits.
  void onUpdate() override;

  std::string slot = "accelerate";  ///< "accelerate", "accelerate.alt", ... (key_bindings.h)
};

}  // namespace mh
