#include "engine/core/game_object.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/component.h"
#include "engine/core/internal/activation.h"
#include "engine/core/internal/engine.h"
#include "engine/core/internal/object_access.h"
#include "engine/core/registry.h"
#include "engine/scene/internal/object_copier.h"

namespace mh {

std::string componentTypeName(std::type_index type) {
  const TypeInfo* info = Registry::get().find(type);
  return info ? info->name : type.name();
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children go before components, so that nothing below sees a half-destroyed parent.
  children_.clear();
  components_.clear();
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine::refreshActivation({this});
}

GameObject& GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) {
    throw SceneFault("object " + path() + ": child " + std::to_string(index) + " outside its " +
                     std::to_string(childCount()) + " children");
  }
  return *children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::findChild(std::string_view name) const noexcept {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

void GameObject::setParent(GameObject* parent) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) throw SceneFault("object " + path() + " cannot hang below itself");
  }
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  auto& engine = engine::Engine::current();
  std::unique_ptr<GameObject> self =
      parent_ ? engine::ObjectAccess::releaseChild(*parent_, *this) : engine.releaseRoot(*this);
  if (!self) return;
  if (parent) {
    engine::ObjectAccess::adoptChild(*parent, std::move(self));
  } else {
    engine.adoptRoot(std::move(self));
  }
  setPosition(worldPos);
  setRotation(worldRot);
  engine::refreshActivation({this});
}

void GameObject::dontDestroyOnLoad() {
  if (parent_) setParent(nullptr);
  survivesLoads_ = true;
}

Vec3 GameObject::position() const noexcept {
  if (!parent_) return localPosition_;
  return parent_->position() + parent_->rotation() * localPosition_;
}

void GameObject::setPosition(const Vec3& world) noexcept {
  setLocalPosition(parent_ ? parent_->rotation().inverse() * (world - parent_->position()) : world);
}

Quat GameObject::rotation() const noexcept {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void GameObject::setRotation(const Quat& world) noexcept {
  setLocalRotation(parent_ ? (parent_->rotation().inverse() * world).normalized() : world);
}

void GameObject::setLocalPosition(const Vec3& p) noexcept {
  localPosition_ = p;
  ++transformVersion_;
}

void GameObject::setLocalRotation(const Quat& q) noexcept {
  localRotation_ = q;
  ++transformVersion_;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  const TypeInfo* type = Registry::get().find(typeid(c));
  engine::ObjectAccess::bind(c, *this, type);
  if (type && type->prepare) type->prepare(c);
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    engine::createComponent(c);
    if (c.enabled() && activeInHierarchy_) engine::enableComponent(c);
  }
  return c;
}

void GameObject::destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  engine::Engine::current().queueDestroy(object);
}

GameObject& GameObject::instantiate(const GameObject& original, GameObject* parent) {
  std::unique_ptr<GameObject> copy = engine::copyObjectTree(original);
  GameObject& result = *copy;
  copy->survivesLoads_ = false;
  const Vec3 worldPos = original.position();
  const Quat worldRot = original.rotation();
  if (parent) {
    engine::ObjectAccess::adoptChild(*parent, std::move(copy));
  } else {
    engine::Engine::current().adoptRoot(std::move(copy));
  }
  result.setPosition(worldPos);
  result.setRotation(worldRot);
  engine::refreshActivation({&result});
  return result;
}

GameObject& engine::ObjectAccess::adoptChild(GameObject& parent,
                                             std::unique_ptr<GameObject> child) {
  child->parent_ = &parent;
  child->inScene_ = false;
  parent.children_.push_back(std::move(child));
  return *parent.children_.back();
}

std::unique_ptr<GameObject> engine::ObjectAccess::releaseChild(GameObject& parent,
                                                               GameObject& child) {
  auto& children = parent.children_;
  auto it = std::find_if(children.begin(), children.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == children.end()) return nullptr;
  auto owned = std::move(*it);
  children.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

}  // namespace mh
