#pragma once
// Refs: the names the automation driver's commands use for scene objects, components, their
// fields and handlers, and statics. Everything is looked up through the reflection registry,
// so a component class the game adds is reachable as soon as it is registered.
//
//   Type                the class's live `instance`, else its only instance on an object
//                       active in the hierarchy (an error when there are none or several)
//   Type@N              the N-th instance (from 0, scene order, active objects only)
//   tag:T@N             the N-th object active in the hierarchy whose tag is T
//   X.field             a field of the component X names; X.field[slot] one of its slots
//   X.Method            a handler of the component X names
//   X.gameObject        the object that carries the component
//   X/N, X/name         the child of the object X names, by index or by name
//   X:Type              the component Type on the object X names (then .field and so on)
//   Type.static         a static of a component class (LevelSelection.LevelNo), or one of
//                       the engine's (Time.timeScale, Scene.active, ...: see driver_statics.h)
//
// Wherever an object is expected, a component stands for its object and a reference field
// (or slot) for the object it points at; after a field that points at a component, `.member`
// goes on from that component.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/internal/engine.h"
#include "engine/core/registry.h"

namespace mh::app {

struct DriverStatic;

/// What a ref names.
struct Target {
  enum class Kind { object, component, member, gameStatic, driverStatic };
  Kind kind = Kind::object;
  GameObject* object = nullptr;          ///< object; otherwise the component's object
  Component* component = nullptr;        ///< component and member
  const TypeInfo* type = nullptr;        ///< the component's class, or the static's
  const FieldInfo* field = nullptr;      ///< member: the field of that name, if any
  std::optional<std::size_t> slot;       ///< member: the slot given in [..]
  const HandlerInfo* handler = nullptr;  ///< member: the handler of that name, if any
  const StaticInfo* gameStatic = nullptr;
  const DriverStatic* driverStatic = nullptr;
  std::string text;  ///< the ref as written, for messages
};

/// What `ref` names now; throws DriverError naming what was wrong.
[[nodiscard]] Target resolveRef(std::string_view ref, const engine::Engine& engine);

/// The object a target stands for (an object, a component's object, or the object a
/// reference field points at); throws DriverError when it stands for none.
[[nodiscard]] GameObject& objectOf(const Target& target);

/// The object at this path of names from the scene root ("Canvas/Title"), as reference fields
/// are written; the first match in scene order, or nullptr.
[[nodiscard]] GameObject* findByPath(std::string_view path, const engine::Engine& engine);

/// The component `type` on `object` (its first of exactly that class), or nullptr.
[[nodiscard]] Component* componentOn(const GameObject& object, const TypeInfo& type) noexcept;

}  // namespace mh::app
