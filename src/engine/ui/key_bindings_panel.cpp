#include "engine/ui/key_bindings_panel.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/ui/key_bindings.h"

namespace mh {

void KeyBindingsPanel::describe(Describe<KeyBindingsPanel>& d) {
  d.handler("open", &KeyBindingsPanel::open)
      .handler("close", &KeyBindingsPanel::close)
      .handler("defaults", &KeyBindingsPanel::defaults);
}

void KeyBindingsPanel::open() { gameObject().setActive(true); }

void KeyBindingsPanel::close() { gameObject().setActive(false); }

void KeyBindingsPanel::defaults() {
  keys::stopListening();
  keys::restoreDefaults();
}

void KeyBindingsPanel::onDisable() { keys::stopListening(); }

}  // namespace mh
