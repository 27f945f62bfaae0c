#include "engine/ui/button.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/key_bindings.h"

namespace mh {

void Button::describe(Describe<Button>& d) {
  d.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("shortcut", &Button::shortcut);
  d.handler("click", &Button::click);
  d.check([](const Button& b) -> std::string {
    if (b.shortcut.empty() || keys::parseAction(b.shortcut)) return "";
    return "shortcut \"" + log::excerpt(b.shortcut) +
           "\" is no key action (accelerate, brake, left, right, handbrake, back, getInOut)";
  });
  d.property("interactable", &Button::interactable);
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  if (clickWatcher) clickWatcher(*this);
  // A binding may change or destroy this button: run a copy of the list.
  const std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings) invokeBinding(b);
  return true;
}

}  // namespace mh
