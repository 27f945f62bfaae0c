#pragma once
// Reflection: each component class lists, in one static `describe` function, its designer
// fields (with the slot counts the code needs), its handlers (methods that buttons, sliders,
// scheduled calls and tools reach by name) and its named sequences. The registry built from
// these serves the scene loader, bindings, start-by-name, schedule-by-name, the validator
// and the automation driver; nothing else looks names up.
//
//   void Gameplay::describe(Describe<Gameplay>& d) {
//     d.field("players", &Gameplay::players, 5);
//     d.handler("Complete", &Gameplay::Complete);
//     d.sequence("NDly", &Gameplay::NDly);
//     d.instance(&Gameplay::instance);
//   }
//   registry.add<Gameplay>("Gameplay");   // in the gameplay library's list of its types

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/sdk/ad_types.h"
#include "engine/sdk/banner_view.h"
#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/frame_run.h"
#include "engine/sdk/full_screen_ad.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/core/math.h"

namespace mh {

/// What one element of a field holds.
enum class FieldKind {
  Int, Float, Bool, String, Vec2, Vec3, Color,
  ObjectRef,     ///< Handle<GameObject>
  ComponentRef,  ///< Handle<T> for a component type T
  MaterialRef,   ///< Handle<Material>
  Binding,       ///< a handler call (buttons, sliders)
  AdObject,      ///< an ad or banner view the game holds while it runs; never set by a scene
};

/// What an ad-object field holds, as tools show it: nothing, a full-screen ad, a banner view.
using AdObjectView = std::variant<std::monostate, ads::AdDescription, ads::BannerDescription>;

/// A designer field. Single fields are arrays of exactly one element.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  bool isArray = false;
  std::size_t minSlots = 0;             ///< arrays: the slots the code uses
  std::type_index refType = typeid(void);  ///< ComponentRef: the component class it points at
  std::function<std::size_t(Component&)> size;
  std::function<void(Component&, std::size_t)> resize;              ///< arrays only
  std::function<void*(Component&, std::size_t)> element;            ///< plain kinds
  std::function<Tracked*(Component&, std::size_t)> getRef;          ///< reference kinds
  /// Reference kinds: stores the target (nullptr clears); false when it is of the wrong type.
  std::function<bool(Component&, std::size_t, Tracked*)> setRef;
  /// ComponentRef: the matching component on an object, or nullptr.
  std::function<Component*(GameObject&)> findOn;
  /// AdObject: the ad's description, or monostate when the field is empty.
  std::function<AdObjectView(Component&, std::size_t)> describeAd;
};

struct HandlerInfo {
  std::string name;
  enum class Arg { None, Int, String } arg = Arg::None;
  bool hasResult = false;
  std::function<HandlerResult(Component&, const HandlerArg&)> call;
};

struct SequenceInfo {
  std::string name;
  std::function<Sequence(Component&)> make;
};

/// A static the tools can read and write (`LevelSelection.LevelNo`).
struct StaticInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  void* address = nullptr;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  /// Readies a new component of this type (names its slot arrays after their fields).
  std::function<void(Component&)> prepare;
  std::vector<FieldInfo> fields;           ///< in the designers' order
  std::vector<HandlerInfo> handlers;
  std::vector<SequenceInfo> sequences;
  std::vector<StaticInfo> statics;
  /// Checks the designer values of a loaded component; an empty answer means they are sound.
  std::function<std::string(Component&)> validate;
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

/// The registry of component types. Each library names its classes in one list
/// (registerPhysicsTypes, registerGameplayTypes, ...); the engine fills its own when it
/// starts, the app and the tests add the game's.
class Registry {
 public:
  static Registry& get();
  /// Registers component class C under `name`; C provides `static void describe(Describe<C>&)`.
  /// Registering the same class again changes nothing.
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

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

namespace reflect {

template <class T> struct IsSlots : std::false_type {};
template <class T> struct IsSlots<Slots<T>> : std::true_type { using Element = T; };
template <class T> struct IsSlots<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsSlotArray : std::false_type {};
template <class T> struct IsSlotArray<Slots<T>> : std::true_type {};
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type { using Target = T; };
template <class T> struct IsAdObject : std::false_type {};
template <class T>
struct IsAdObject<std::shared_ptr<T>>
    : std::bool_constant<std::is_base_of_v<ads::FullScreenAd, T> ||
                         std::is_base_of_v<ads::BannerView, T>> {};

/// A copy of the name that lives as long as the process (slot arrays keep a pointer to it).
inline const char* intern(const std::string& name) {
  static std::deque<std::string> names;
  return names.emplace_back(name).c_str();
}

template <class E>
constexpr FieldKind kindOf() {
  if constexpr (std::is_same_v<E, int>) return FieldKind::Int;
  else if constexpr (std::is_same_v<E, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<E, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<E, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<E, Vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<E, Vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<E, Color>) return FieldKind::Color;
  else if constexpr (std::is_same_v<E, Binding>) return FieldKind::Binding;
  else if constexpr (std::is_same_v<E, Handle<GameObject>>) return FieldKind::ObjectRef;
  else if constexpr (std::is_same_v<E, Handle<Material>>) return FieldKind::MaterialRef;
  else if constexpr (IsAdObject<E>::value) return FieldKind::AdObject;
  else if constexpr (IsHandle<E>::value) {
    static_assert(std::is_base_of_v<Component, typename IsHandle<E>::Target>,
                  "a reference field points at an object, a component or a material");
    return FieldKind::ComponentRef;
  } else {
    static_assert(!sizeof(E), "unsupported field type");
  }
}

template <class E>
void fillElementAccess(FieldInfo& f) {
  if constexpr (IsAdObject<E>::value) {
    auto at = f.element;
    f.describeAd = [at](Component& c, std::size_t i) -> AdObjectView {
      const E& ad = *static_cast<E*>(at(c, i));
      if (!ad) return std::monostate{};
      return ad->describe();
    };
  } else if constexpr (IsHandle<E>::value) {
    using Target = typename IsHandle<E>::Target;
    auto at = f.element;
    f.getRef = [at](Component& c, std::size_t i) -> Tracked* {
      return static_cast<E*>(at(c, i))->get();
    };
    f.setRef = [at](Component& c, std::size_t i, Tracked* target) {
      auto* typed = dynamic_cast<Target*>(target);
      if (target && !typed) return false;
      *static_cast<E*>(at(c, i)) = E(typed);
      return true;
    };
    if constexpr (std::is_base_of_v<Component, Target>) {
      f.findOn = [](GameObject& o) -> Component* { return o.getComponent<Target>(); };
    }
  }
}

}  // namespace reflect

/// The builder each component's `describe` fills.
template <class C>
class Describe {
 public:
  explicit Describe(TypeInfo& info) : info_(info) {}

  /// A designer field; for arrays, `minSlots` is how many slots the code addresses.
  template <class M, class Base>
    requires std::is_base_of_v<Base, C>
  Describe& field(std::string name, M Base::*member, std::size_t minSlots = 0) {
    FieldInfo f;
    f.name = std::move(name);
    f.minSlots = minSlots;
    if constexpr (reflect::IsSlots<M>::value) {
      using E = typename reflect::IsSlots<M>::Element;
      f.kind = reflect::kindOf<E>();
      f.isArray = true;
      f.size = [member](Component& c) { return items(static_cast<C&>(c).*member).size(); };
      f.resize = [member](Component& c, std::size_t n) {
        items(static_cast<C&>(c).*member).resize(n);
      };
      f.element = [member](Component& c, std::size_t i) -> void* {
        return &items(static_cast<C&>(c).*member).at(i);
      };
      refTypeOf<E>(f);
      reflect::fillElementAccess<E>(f);
    } else {
      f.kind = reflect::kindOf<M>();
      f.size = [](Component&) -> std::size_t { return 1; };
      f.element = [member](Component& c, std::size_t) -> void* {
        return &(static_cast<C&>(c).*member);
      };
      refTypeOf<M>(f);
      reflect::fillElementAccess<M>(f);
    }
    if constexpr (reflect::IsSlotArray<M>::value) {
      const char* stable = reflect::intern(f.name);
      namers_.push_back([member, stable](C& c) { (c.*member).setFieldName(stable); });
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A handler: `void()`, or one that answers a value (a readiness query answers a bool).
  template <class R>
  Describe& handler(std::string name, R (C::*method)()) {
    return addHandler<R>(std::move(name), HandlerInfo::Arg::None,
                         [method](C& self, const HandlerArg&) { return (self.*method)(); });
  }
  /// A handler with one int or string argument, as the scene sets it.
  template <class R, class A>
  Describe& handler(std::string name, R (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, std::string>,
                  "a handler argument is an int or a string");
    return addHandler<R>(std::move(name),
                         std::is_same_v<Arg, int> ? HandlerInfo::Arg::Int : HandlerInfo::Arg::String,
                         [method](C& self, const HandlerArg& arg) {
                           const Arg* given = std::get_if<Arg>(&arg);
                           return (self.*method)(given ? *given : Arg{});
                         });
  }

  /// A sequence that can be started by name.
  Describe& sequence(std::string name, Sequence (C::*method)()) {
    info_.sequences.push_back(
        {std::move(name), [method](Component& c) { return (static_cast<C&>(c).*method)(); }});
    return *this;
  }

  /// The class's static `instance` handle.
  Describe& instance(Handle<C>* handle) {
    info_.instance = [handle]() -> Component* { return handle->get(); };
    return *this;
  }

  /// Rejects impossible designer values when a scene loads: `check` answers what is wrong,
  /// or an empty string.
  Describe& check(std::string (*check)(const C&)) {
    info_.validate = [check](Component& c) { return check(static_cast<const C&>(c)); };
    return *this;
  }

  /// A static int, float or bool that survives scene loads.
  template <class V>
  Describe& staticField(std::string name, V* address) {
    info_.statics.push_back({std::move(name), reflect::kindOf<V>(), address});
    return *this;
  }

  /// Names the slot arrays of a new component after their fields (for fault messages).
  void nameSlots(C& c) const {
    for (const auto& n : namers_) n(c);
  }

 private:
  template <class V>
  static auto& items(V& v) {
    if constexpr (requires { v.items(); }) return v.items();
    else return v;
  }
  template <class E>
  static void refTypeOf(FieldInfo& f) {
    if constexpr (reflect::IsHandle<E>::value) {
      using Target = typename reflect::IsHandle<E>::Target;
      if constexpr (std::is_base_of_v<Component, Target>) f.refType = typeid(Target);
    }
  }

  template <class R, class F>
  Describe& addHandler(std::string name, HandlerInfo::Arg arg, F run) {
    HandlerInfo h;
    h.name = std::move(name);
    h.arg = arg;
    h.hasResult = !std::is_void_v<R>;
    h.call = [run](Component& c, const HandlerArg& a) -> HandlerResult {
      if constexpr (std::is_void_v<R>) {
        run(static_cast<C&>(c), a);
        return std::monostate{};
      } else {
        return HandlerResult(run(static_cast<C&>(c), a));
      }
    };
    info_.handlers.push_back(std::move(h));
    return *this;
  }

  TypeInfo& info_;
  std::vector<std::function<void(C&)>> namers_;
};

template <class C>
void Registry::add(const char* name) {
  if (find(typeid(C))) return;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(C);
  // &C::onUpdate names the class that declares the override, or Component when none does.
  info->hasUpdate = !std::is_same_v<decltype(&C::onUpdate), void (Component::*)()>;
  info->hasFixedUpdate = !std::is_same_v<decltype(&C::onFixedUpdate), void (Component::*)()>;
  info->hasLateUpdate = !std::is_same_v<decltype(&C::onLateUpdate), void (Component::*)()>;
  // A component's type is that of its dynamic class: C's overrides are the ones to call.
  info->update = &reflect::frameRun<C, reflect::FrameCallback::Update>;
  info->fixedUpdate = &reflect::frameRun<C, reflect::FrameCallback::Fixed>;
  info->lateUpdate = &reflect::frameRun<C, reflect::FrameCallback::Late>;
  auto describe = std::make_shared<Describe<C>>(*info);
  C::describe(*describe);
  info->prepare = [describe](Component& c) { describe->nameSlots(static_cast<C&>(c)); };
  info->create = []() -> std::unique_ptr<Component> { return std::make_unique<C>(); };
  insert(std::move(info));
}

}  // namespace mh
