#include "engine/scene/internal/object_copier.h"

#include <map>

#include "engine/core/component.h"
#include "engine/core/internal/object_access.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace mh::engine {
namespace {

using Remap = std::map<const Tracked*, Tracked*>;

std::unique_ptr<GameObject> copyShape(const GameObject& from, Remap& remap,
                                      std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto to = std::make_unique<GameObject>(from.name());
  to->setTag(from.tag());
  ObjectAccess::setActiveSelfRaw(*to, from.activeSelf());
  to->setLocalPosition(from.localPosition());
  to->setLocalRotation(from.localRotation());
  to->setLocalScale(from.localScale());
  remap[&from] = to.get();
  for (const auto& c : from.components()) {
    const Component& component = *c;  // typeid of a plain reference: no call inside it
    const TypeInfo* type = Registry::get().find(typeid(component));
    if (!type) {
      log::error("copy of " + from.path() + ": a component of an unregistered type is left out");
      continue;
    }
    Component& copy = to->attach(type->create());
    ObjectAccess::setEnabledRaw(copy, c->enabled());
    remap[c.get()] = &copy;
    pairs.emplace_back(c.get(), &copy);
  }
  for (const auto& child : from.children())
    ObjectAccess::adoptChild(*to, copyShape(*child, remap, pairs));
  return to;
}

template <class T>
void copyValue(const FieldInfo& f, const Component& from, Component& to, std::size_t i) {
  *static_cast<T*>(f.write(to, i)) = *static_cast<const T*>(f.read(from, i));
}

void copyElement(const FieldInfo& f, const Component& from, Component& to, std::size_t i,
                 const Remap& remap) {
  switch (f.kind) {
    case FieldKind::integer:
      copyValue<int>(f, from, to, i);
      break;
    case FieldKind::floating:
      copyValue<float>(f, from, to, i);
      break;
    case FieldKind::boolean:
      copyValue<bool>(f, from, to, i);
      break;
    case FieldKind::string:
      copyValue<std::string>(f, from, to, i);
      break;
    case FieldKind::vec2:
      copyValue<Vec2>(f, from, to, i);
      break;
    case FieldKind::vec3:
      copyValue<Vec3>(f, from, to, i);
      break;
    case FieldKind::color:
      copyValue<Color>(f, from, to, i);
      break;
    case FieldKind::binding: {
      Binding b = *static_cast<const Binding*>(f.read(from, i));
      if (auto it = remap.find(b.target.get()); it != remap.end())
        b.target = static_cast<GameObject*>(it->second);
      *static_cast<Binding*>(f.write(to, i)) = std::move(b);
      break;
    }
    case FieldKind::readOnly:
      break;  // what the game made for the original (an ad it loaded) is not the copy's
    case FieldKind::objectRef:
    case FieldKind::componentRef:
    case FieldKind::materialRef: {
      Tracked* target = f.getRef(from, i);
      if (auto it = remap.find(target); it != remap.end()) target = it->second;
      f.setRef(to, i, target);
      break;
    }
  }
}

}  // namespace

std::unique_ptr<GameObject> copyObjectTree(const GameObject& original) {
  Remap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto root = copyShape(original, remap, pairs);
  for (auto [from, to] : pairs) {
    for (const FieldInfo& f : to->typeInfo()->fields) {
      const std::size_t n = f.size(*from);
      if (f.isArray) f.resize(*to, n);
      for (std::size_t i = 0; i < n; ++i) copyElement(f, *from, *to, i, remap);
    }
  }
  return root;
}

}  // namespace mh::engine
