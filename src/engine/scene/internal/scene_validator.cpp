#include "engine/scene/internal/scene_validator.h"

#include "engine/core/game_object.h"

namespace mh::engine {
namespace {

/// The object a reference points at (a component's object), or nullptr for a material.
const GameObject* objectOf(const Tracked& target) {
  if (const auto* o = dynamic_cast<const GameObject*>(&target)) return o;
  if (const auto* c = dynamic_cast<const Component*>(&target)) return &c->gameObject();
  return nullptr;
}

std::string firstMissing(const FieldInfo& f, const GameObject& o) {
  for (const CarriedComponent& required : f.carries)
    if (!required.carriedBy(o))
      return "object " + o.path() + " has no " + componentTypeName(required.type) + " component";
  return "";
}

}  // namespace

std::string checkDeclaredField(const FieldInfo& f, const Component& c) {
  if (!f.getRef) return "";
  const std::size_t size = f.size(c);
  for (std::size_t slot : f.filledSlots) {
    if (slot >= size || !f.getRef(c, slot))
      return f.name + ": slot " + std::to_string(slot) + " is used and is empty";
  }
  for (std::size_t i = 0; i < size; ++i) {
    const std::string where = f.isArray ? f.name + ": entry " + std::to_string(i) : f.name;
    const Tracked* target = f.getRef(c, i);
    if (!target) {
      if (f.filled)
        return f.isArray ? where + " is empty" : where + ": the reference is used and is empty";
      continue;
    }
    const GameObject* object = objectOf(*target);
    if (!object) continue;
    std::string missing = firstMissing(f, *object);
    if (!missing.empty()) return where + ": " += missing;
  }
  return "";
}

std::string checkTriggerVolume(const Component& c) {
  const TypeInfo* type = c.typeInfo();
  if (!type || !type->needsTriggerVolume) return "";
  for (const auto& other : c.gameObject().components()) {
    const TypeInfo* t = other->typeInfo();
    if (t && t->isTriggerVolume && other->enabled() && t->isTriggerVolume(*other)) return "";
  }
  return "expected an enabled trigger volume on its object: the component acts on trigger contacts";
}

}  // namespace mh::engine
