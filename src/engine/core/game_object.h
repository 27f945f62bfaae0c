#pragma once
// A scene object: a name, a tag, an active flag, a transform in a parent / children tree, and
// the components attached to it. Objects are owned by the scene (roots) or by their parent;
// game code holds them through Handle<GameObject>.
//
// An object is active in the hierarchy when it and all its ancestors are active. Activating
// or deactivating one creates (first time), enables or disables the components below it
// whose effective state changes, and stops the sequences of the components it disables.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace mh {

class Component;
namespace engine {
class ObjectAccess;
}

/// The registered name of a component class ("RigidBody"), for messages.
[[nodiscard]] std::string componentTypeName(std::type_index type);

class GameObject final : public Tracked {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // --- identity -------------------------------------------------------------------------
  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  /// Exact, case-sensitive comparison, as every trigger rule uses it.
  [[nodiscard]] bool compareTag(std::string_view tag) const noexcept { return tag_ == tag; }
  /// Names from the scene root down, joined by '/'.
  [[nodiscard]] std::string path() const;

  // --- activation ------------------------------------------------------------------------
  [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  /// Activates or deactivates this object and, through it, what hangs below.
  void setActive(bool active);

  // --- hierarchy -------------------------------------------------------------------------
  [[nodiscard]] GameObject* parent() const noexcept { return parent_; }
  [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
  /// Child by index; an index outside the children is a fault of the scene data.
  [[nodiscard]] GameObject& child(int index) const;
  /// The first direct child with this name, or nullptr.
  [[nodiscard]] GameObject* findChild(std::string_view name) const noexcept;
  /// Moves this object under `parent` (nullptr: a root of its scene), last among the
  /// children, keeping its world position and rotation.
  void setParent(GameObject* parent);
  /// Marks this root object to survive scene loads (a child is lifted to a root first).
  void dontDestroyOnLoad();
  [[nodiscard]] bool survivesLoads() const noexcept { return survivesLoads_; }

  // --- transform (world unless named local) ------------------------------------------------
  // Moving or turning an object carries what hangs below it: children keep their local
  // poses, and physics moves the bodies below along before its next step.
  [[nodiscard]] Vec3 position() const noexcept;
  void setPosition(const Vec3& world) noexcept;
  [[nodiscard]] Quat rotation() const noexcept;
  void setRotation(const Quat& world) noexcept;
  [[nodiscard]] const Vec3& localPosition() const noexcept { return localPosition_; }
  void setLocalPosition(const Vec3& p) noexcept;
  [[nodiscard]] const Quat& localRotation() const noexcept { return localRotation_; }
  void setLocalRotation(const Quat& q) noexcept;
  [[nodiscard]] const Vec3& localScale() const noexcept { return localScale_; }
  void setLocalScale(const Vec3& s) noexcept { localScale_ = s; }
  [[nodiscard]] Vec3 forward() const noexcept { return rotation() * Vec3{0, 0, 1}; }
  [[nodiscard]] Vec3 right() const noexcept { return rotation() * Vec3{1, 0, 0}; }
  [[nodiscard]] Vec3 up() const noexcept { return rotation() * Vec3{0, 1, 0}; }
  /// Counts moves of this object's transform (not of its parents); colliders use it to see
  /// that game code placed the object.
  [[nodiscard]] unsigned transformVersion() const noexcept { return transformVersion_; }

  // --- components ------------------------------------------------------------------------
  /// Attaches a new component. It is created and enabled at once when the object is active.
  template <class T>
  T& addComponent() {
    return static_cast<T&>(attach(std::make_unique<T>()));
  }
  Component& attach(std::unique_ptr<Component> component);
  template <class T>
  [[nodiscard]] T* getComponent() const noexcept {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// The component, which must be there: a missing one is a fault of the scene data.
  template <class T>
  [[nodiscard]] T& requireComponent() const {
    if (T* t = getComponent<T>()) return *t;
    throw SceneFault("object " + path() + " has no " + componentTypeName(typeid(T)) + " component");
  }
  /// The first such component on this object or below it (depth first), active or not.
  template <class T>
  [[nodiscard]] T* getComponentInChildren() const noexcept {
    if (T* t = getComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
    return components_;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const noexcept {
    return children_;
  }

  // --- lifetime --------------------------------------------------------------------------
  /// Removes the object (and what hangs below) at the end of the frame.
  static void destroy(GameObject& object);
  [[nodiscard]] bool destroyPending() const noexcept { return destroyPending_; }
  /// A copy of `original` with its children and components; references inside the copied
  /// tree point at the copies. It is placed under `parent` (nullptr: a root of the scene).
  static GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

 private:
  friend class engine::ObjectAccess;  // the tree and activation state are the engine's to set

  std::string name_;                                    // designer name
  std::string tag_ = "Untagged";                        // compared exactly by trigger rules
  bool activeSelf_ = true;                              // the object's own flag
  bool activeInHierarchy_ = false;                      // it and every ancestor are active
  bool survivesLoads_ = false;                          // kept when a scene load replaces
  bool destroyPending_ = false;                         // goes at the end of the frame
  bool inScene_ = false;                                // roots: part of the running scene
  GameObject* parent_ = nullptr;                        // owner; nullptr for roots
  Vec3 localPosition_;                                  // m, in the parent's space
  Quat localRotation_;                                  // relative to the parent
  Vec3 localScale_{1, 1, 1};                            // drawing only
  unsigned transformVersion_ = 0;                       // see transformVersion()
  std::vector<std::unique_ptr<GameObject>> children_;   // by index
  std::vector<std::unique_ptr<Component>> components_;  // in attachment order
};

}  // namespace mh
