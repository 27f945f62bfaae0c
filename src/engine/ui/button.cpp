#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace mh {

void Button::describe(Describe<Button>& d) {
  d.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
  d.handler("click", &Button::click);
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // A binding may change or destroy this button: run a copy of the list.
  const std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings) invokeBinding(b);
  return true;
}

}  // namespace mh
