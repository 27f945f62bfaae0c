#pragma once
// The engine's way to the engine-side state of objects and components. GameObject and
// Component keep that state private and name this class their friend, so game code cannot
// set it; the loader, the copier, activation, the update lists and the frame loop come
// through here.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace mh::engine {

class ObjectAccess {
 public:
  // --- components --------------------------------------------------------------------------
  /// Whether onCreate and onStart have run, and the places in the update lists.
  [[nodiscard]] static auto& state(Component& c) noexcept { return c.state_; }
  /// Attaches the component to its object under its registered type.
  static void bind(Component& c, GameObject& owner, const TypeInfo* type) noexcept {
    c.owner_ = &owner;
    c.state_.type = type;
  }
  /// Sets the effective state activation worked out (no callbacks).
  static void setEffective(Component& c, bool effective) noexcept { c.effective_ = effective; }
  /// Sets the component's own flag as a scene file or a copy gives it (no callbacks).
  static void setEnabledRaw(Component& c, bool enabled) noexcept { c.enabled_ = enabled; }

  // --- objects -------------------------------------------------------------------------------
  /// Adds a child built outside any scene (the loader's and instantiate's way in).
  static GameObject& adoptChild(GameObject& parent, std::unique_ptr<GameObject> child);
  /// Takes the child out of its parent; nullptr when it is not a child of `parent`.
  static std::unique_ptr<GameObject> releaseChild(GameObject& parent, GameObject& child);
  static void markDestroyPending(GameObject& o) noexcept { o.destroyPending_ = true; }
  /// Roots in play are in the scene; objects being built by the loader are not yet.
  static void setInScene(GameObject& o, bool inScene) noexcept { o.inScene_ = inScene; }
  /// Whether what holds the object (its parent, or the scene for a root) is active.
  [[nodiscard]] static bool parentActive(const GameObject& o) noexcept {
    return o.parent_ ? o.parent_->activeInHierarchy_ : o.inScene_;
  }
  static void setActiveInHierarchyRaw(GameObject& o, bool active) noexcept {
    o.activeInHierarchy_ = active;
  }
  static void setSurvivesLoads(GameObject& o, bool survives) noexcept {
    o.survivesLoads_ = survives;
  }
  static void setParentPointer(GameObject& o, GameObject* parent) noexcept { o.parent_ = parent; }
  /// Sets the object's own flag as a scene file or a copy gives it (no activation).
  static void setActiveSelfRaw(GameObject& o, bool active) noexcept { o.activeSelf_ = active; }
};

}  // namespace mh::engine
