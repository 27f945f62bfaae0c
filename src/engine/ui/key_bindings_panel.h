#pragma once
// The panel of key bindings in the settings: it opens and closes itself (its object), and
// puts every key back to its default. The keys themselves are KeyBindingButtons inside it.
// A rebinding still waiting when the panel closes is given up.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class KeyBindingsPanel final : public Component {
 public:
  static void describe(Describe<KeyBindingsPanel>& d);

  /// Shows the panel (activates its object).
  void open();
  /// Hides the panel.
  void close();
  /// Every key back to its default.
  void defaults();
  void onDisable() override;
};

}  // namespace mh
