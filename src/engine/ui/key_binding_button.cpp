#include "engine/ui/key_binding_button.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/text.h"

namespace mh {

void KeyBindingButton::describe(Describe<KeyBindingButton>& d) {
  d.field("slot", &KeyBindingButton::slot);
  d.handler("rebind", &KeyBindingButton::rebind);
  d.check([](const KeyBindingButton& b) -> std::string {
    return keys::parseSlot(b.slot) ? ""
                                   : "slot \"" + log::excerpt(b.slot) +
                                         "\" is no key slot (an action, or an action and .alt)";
  });
}

void KeyBindingButton::rebind() {
  if (const auto s = keys::parseSlot(slot)) keys::listen(*s);
}

void KeyBindingButton::onUpdate() {
  const auto s = keys::parseSlot(slot);
  if (!s) return;
  auto& text = gameObject().requireComponent<Text>();
  if (keys::listening() == *s) {
    text.text = "PRESS A KEY";
  } else {
    const std::string name = keys::keyName(*s);
    text.text = name.empty() ? "-" : name;
  }
}

}  // namespace mh
