// Designer-set calls, run as a tap would.
#include "engine/core/binding.h"

#include "engine/core/game_object.h"
#include "engine/core/internal/guard.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace mh {

void invokeBinding(const Binding& b) {
  GameObject* target = b.target.get();
  if (!target) {
    log::error("binding to " + b.component + "." + b.handler + ": its target object is gone");
    return;
  }
  const TypeInfo* type = Registry::get().find(b.component);
  const HandlerInfo* h = type ? type->handler(b.handler) : nullptr;
  if (!h) {
    log::error("binding on " + target->path() + ": " + b.component + " has no handler " +
               b.handler);
    return;
  }
  Component* c = nullptr;
  for (const auto& comp : target->components())
    if (comp->typeInfo() == type) {
      c = comp.get();
      break;
    }
  if (!c) {
    log::error("binding on " + target->path() + ": the object has no " + b.component);
    return;
  }
  engine::guarded(c, b.handler, [&] { h->call(*c, b.arg); });
}

}  // namespace mh
