#include "engine/core/value.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace mh {

const Value* Value::find(std::string_view name) const noexcept {
  const Map* members = std::get_if<Map>(&data_);
  if (!members) return nullptr;
  for (const auto& [n, v] : *members)
    if (n == name) return &v;
  return nullptr;
}

Value pathValue(const Tracked* target) {
  if (const auto* o = dynamic_cast<const GameObject*>(target)) return o->path();
  if (const auto* c = dynamic_cast<const Component*>(target)) return c->gameObject().path();
  return {};
}

}  // namespace mh
