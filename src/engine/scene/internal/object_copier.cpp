#include "engine/scene/internal/object_copier.h"

#include <map>

#include "engine/core/component.h"
#include "engine/core/internal/object_access.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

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

void copyElement(const FieldInfo& f, Component& from, Component& to, std::size_t i,
                 const Remap& remap) {
  switch (f.kind) {
    case FieldKind::Int:
      *static_cast<int*>(f.element(to, i)) = *static_cast<int*>(f.element(from, i));
      break;
    case FieldKind::Float:
      *static_cast<float*>(f.element(to, i)) = *static_cast<float*>(f.element(from, i));
      break;
    case FieldKind::Bool:
      *static_cast<bool*>(f.element(to, i)) = *static_cast<bool*>(f.element(from, i));
      break;
    case FieldKind::String:
      *static_cast<std::string*>(f.element(to, i)) = *static_cast<std::string*>(f.element(from, i));
      break;
    case FieldKind::Vec2:
      *static_cast<Vec2*>(f.element(to, i)) = *static_cast<Vec2*>(f.element(from, i));
      break;
    case FieldKind::Vec3:
      *static_cast<Vec3*>(f.element(to, i)) = *static_cast<Vec3*>(f.element(from, i));
      break;
    case FieldKind::Color:
      *static_cast<Color*>(f.element(to, i)) = *static_cast<Color*>(f.element(from, i));
      break;
    case FieldKind::Binding: {
      Binding b = *static_cast<Binding*>(f.element(from, i));
      if (auto it = remap.find(b.target.get()); it != remap.end())
        b.target = static_cast<GameObject*>(it->second);
      *static_cast<Binding*>(f.element(to, i)) = std::move(b);
      break;
    }
    case FieldKind::AdObject:
      break;  // an ad belongs to the object that loaded it; a copy starts without one
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::MaterialRef: {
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
    auto& src = const_cast<Component&>(*from);
    for (const FieldInfo& f : to->typeInfo()->fields) {
      const std::size_t n = f.size(src);
      if (f.isArray) f.resize(*to, n);
      for (std::size_t i = 0; i < n; ++i) copyElement(f, src, *to, i, remap);
    }
  }
  return root;
}

}  // namespace mh::engine
