#pragma once
// The registry of component types: what each class's `describe` (describe.h) says about
// it, by the names in the game's design. It serves everything that reaches components by
// name: the scene loader and validator, bindings, start-by-name, schedule-by-name, the
// object copier and the automation driver; nothing else looks names up.
//
//   const TypeInfo* type = Registry::get().find("Gameplay");
//   const FieldInfo* players = type ? type->field("players") : nullptr;
//
// Each library names its classes in one list (registerPhysicsTypes, registerGameplayTypes,
// ...); the engine fills its own when it starts, the app and the tests add the game's.

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/frame_run.h"
#include "engine/core/sequence.h"
#include "engine/core/value.h"

namespace mh {

class GameObject;

/// What one element of a field holds.
enum class FieldKind {
  integer,
  floating,
  boolean,
  string,
  vec2,
  vec3,
  color,
  objectRef,     ///< Handle<GameObject>
  componentRef,  ///< Handle<T> for a component type T
  materialRef,   ///< Handle<Material>
  binding,       ///< a handler call (buttons, sliders)
  /// What the game holds while it runs (an ad it loaded): tools read it as a Value, a scene
  /// never sets it, and a copy of the object starts without it.
  readOnly,
};

/// A component that the object a reference field points at must carry.
struct CarriedComponent {
  std::type_index type = typeid(void);                    ///< the component class
  bool (*carriedBy)(const GameObject& object) = nullptr;  ///< whether the object has one
};

/// A designer field. Single fields are arrays of exactly one element.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::integer;
  bool isArray = false;
  std::size_t minSlots = 0;                ///< arrays: the slots the code uses
  std::type_index refType = typeid(void);  ///< ComponentRef: the component class it points at
  // What a loaded scene must give a reference field, as describe declares it.
  bool filled = false;                    ///< every entry (a single field: the reference) set
  std::vector<std::size_t> filledSlots;   ///< arrays: slots that must be set (within minSlots)
  std::vector<CarriedComponent> carries;  ///< what each object the field points at carries
  std::function<std::size_t(const Component&)> size;
  std::function<void(Component&, std::size_t)> resize;             ///< arrays only
  std::function<const void*(const Component&, std::size_t)> read;  ///< the element, to read
  std::function<void*(Component&, std::size_t)> write;             ///< the element, to set
  std::function<Tracked*(const Component&, std::size_t)> getRef;   ///< reference kinds
  /// Reference kinds: stores the target (nullptr clears); false when it is of the wrong type.
  std::function<bool(Component&, std::size_t, Tracked*)> setRef;
  /// ComponentRef: the matching component on an object, or nullptr.
  std::function<Component*(GameObject&)> findOn;
  /// ReadOnly: the element as tools show it.
  std::function<Value(const Component&, std::size_t)> show;
};

/// A method that buttons, sliders, scheduled calls and tools reach by name.
struct HandlerInfo {
  std::string name;
  enum class Arg { none, integer, string } arg = Arg::none;
  bool hasResult = false;
  std::function<HandlerResult(Component&, const HandlerArg&)> call;
  /// Whether `method`, a member function pointer held in a std::any, is this handler's.
  std::function<bool(const std::any& method)> is;
};

/// A delayed sequence that can be started by name.
struct SequenceInfo {
  std::string name;
  std::function<Sequence(Component&)> make;
  /// Whether `method`, a member function pointer held in a std::any, is this sequence's.
  std::function<bool(const std::any& method)> is;
};

/// A read-only value of a component that tools read (a vehicle's speed, a body's velocity).
/// The automation driver shows an object with the properties of its components.
struct PropertyInfo {
  std::string name;
  std::function<Value(const Component&)> read;
};

/// A static the tools can read and write (`LevelSelection.LevelNo`).
struct StaticInfo {
  std::string name;
  FieldKind kind = FieldKind::integer;
  void* address = nullptr;
};

/// Everything the registry knows of one component class.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  /// Readies a new component of this type (names its slot arrays after their fields).
  std::function<void(Component&)> prepare;
  std::vector<FieldInfo> fields;  ///< in the designers' order
  std::vector<HandlerInfo> handlers;
  std::vector<SequenceInfo> sequences;
  std::vector<PropertyInfo> properties;
  std::vector<StaticInfo> statics;
  /// Checks the designer values of a loaded component that no declaration states; an empty
  /// answer means they are sound.
  std::function<std::string(const Component&)> validate;
  /// The component acts on trigger contacts: its object carries an enabled trigger volume.
  bool needsTriggerVolume = false;
  /// Colliders: whether this one, when enabled, is a trigger volume.
  std::function<bool(const Component&)> isTriggerVolume;
  /// Whether the class overrides the per-frame callbacks (the frame loop calls only those).
  bool hasUpdate = true, hasFixedUpdate = true, hasLateUpdate = true;
  /// The frame loop's runs of them over components of exactly this class (frame_run.h).
  FrameRun update = nullptr, fixedUpdate = nullptr, lateUpdate = nullptr;
  /// The class's static `instance` handle, when it keeps one.
  std::function<Component*()> instance;

  [[nodiscard]] const FieldInfo* field(std::string_view n) const noexcept;
  [[nodiscard]] const HandlerInfo* handler(std::string_view n) const noexcept;
  [[nodiscard]] const SequenceInfo* sequence(std::string_view n) const noexcept;
  [[nodiscard]] const StaticInfo* staticField(std::string_view n) const noexcept;
};

class Registry {
 public:
  static Registry& get();
  /// Registers component class C under `name`; C provides `static void describe(Describe<C>&)`.
  /// Registering the same class again changes nothing. Defined in describe.h, which the
  /// lists of types include.
  template <class C>
  void add(const char* name);
  [[nodiscard]] const TypeInfo* find(std::string_view name) const noexcept;
  [[nodiscard]] const TypeInfo* find(std::type_index type) const noexcept;
  [[nodiscard]] const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& types()
      const noexcept {
    return byName_;
  }

 private:
  void insert(std::unique_ptr<TypeInfo> type);

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;  // owns the types
  std::map<std::type_index, const TypeInfo*> byType_;                     // the same, by class
};

}  // namespace mh
