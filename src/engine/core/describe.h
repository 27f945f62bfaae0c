#pragma once
// How a component class says what it is, once: its one static `describe` function lists, by
// the names in the game's design, its designer fields (with the slot counts the code
// needs), its handlers (methods that buttons, sliders, scheduled calls and tools reach by
// name), its named sequences, its read-only properties, its statics and its `instance`.
// The registry (registry.h) keeps what it says.
//
//   void Gameplay::describe(Describe<Gameplay>& d) {
//     d.field("players", &Gameplay::players, 5);
//     d.handler("Complete", &Gameplay::Complete);
//     d.sequence("NDly", &Gameplay::NDly);
//     d.instance(&Gameplay::instance);
//   }
//   registry.add<Gameplay>("Gameplay");   // in the gameplay library's list of its types
//
//   void RigidBody::describe(Describe<RigidBody>& d) {
//     d.property("velocity", &RigidBody::velocity);   // tools read it; nothing sets it
//   }
//
// What the scene must give a field is said on the field, and the loader checks it, naming
// the file, the object, the component, the field, the slot and what was expected:
//
//     d.field("players", &Gameplay::players, 1).filled().carries<RigidBody, VehicleController>()
//         .field("animations", &Gameplay::animations, 20).filledSlots({kIntroAnimation})
//         .field("rcccamera", &Gameplay::rcccamera).filled().carries<ChaseCamera>();
//     d.needsTriggerVolume();   // JeepTrigger: it acts on trigger contacts
//
// `check` is for the rules no declaration states (one entry per level, value ranges).

#include <algorithm>
#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/fault.h"
#include "engine/core/frame_run.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/render/material.h"

namespace mh {

namespace reflect {

template <class T>
struct IsSlots : std::false_type {};
template <class T>
struct IsSlots<Slots<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsSlots<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsSlotArray : std::false_type {};
template <class T>
struct IsSlotArray<Slots<T>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};
/// What one element of a field of type M is: M itself, or what its array holds.
template <class M>
struct ElementOf {
  using Type = M;
};
template <class M>
requires IsSlots<M>::value struct ElementOf<M> {
  using Type = typename IsSlots<M>::Element;
};

/// A copy of the name that lives as long as the process (slot arrays keep a pointer to it).
inline const char* intern(const std::string& name) {
  static std::deque<std::string> names;
  return names.emplace_back(name).c_str();
}

template <class E>
constexpr FieldKind kindOf() {
  if constexpr (std::is_same_v<E, int>)
    return FieldKind::integer;
  else if constexpr (std::is_same_v<E, float>)
    return FieldKind::floating;
  else if constexpr (std::is_same_v<E, bool>)
    return FieldKind::boolean;
  else if constexpr (std::is_same_v<E, std::string>)
    return FieldKind::string;
  else if constexpr (std::is_same_v<E, Vec2>)
    return FieldKind::vec2;
  else if constexpr (std::is_same_v<E, Vec3>)
    return FieldKind::vec3;
  else if constexpr (std::is_same_v<E, Color>)
    return FieldKind::color;
  else if constexpr (std::is_same_v<E, Binding>)
    return FieldKind::binding;
  else if constexpr (std::is_same_v<E, Handle<GameObject>>)
    return FieldKind::objectRef;
  else if constexpr (std::is_same_v<E, Handle<Material>>)
    return FieldKind::materialRef;
  else if constexpr (IsHandle<E>::value) {
    static_assert(std::is_base_of_v<Component, typename IsHandle<E>::Target>,
                  "a reference field points at an object, a component or a material");
    return FieldKind::componentRef;
  } else if constexpr (Showable<E>) {
    return FieldKind::readOnly;
  } else {
    static_assert(!sizeof(E), "a field holds a value, a reference, a binding or a Showable");
  }
}

template <class E>
void fillElementAccess(FieldInfo& f) {
  if constexpr (kindOf<E>() == FieldKind::readOnly) {
    auto read = f.read;
    f.show = [read](const Component& c, std::size_t i) {
      return valueOf(*static_cast<const E*>(read(c, i)));
    };
  } else if constexpr (IsHandle<E>::value) {
    using Target = typename IsHandle<E>::Target;
    auto read = f.read;
    auto write = f.write;
    f.getRef = [read](const Component& c, std::size_t i) -> Tracked* {
      return static_cast<const E*>(read(c, i))->get();
    };
    f.setRef = [write](Component& c, std::size_t i, Tracked* target) {
      auto* typed = dynamic_cast<Target*>(target);
      if (target && !typed) return false;
      *static_cast<E*>(write(c, i)) = E(typed);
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
  /// What `field` answers: the field just declared, to say on it what the scene must give
  /// it, and the way on to the next field.
  template <class M>
  class FieldDeclaration {
   public:
    using Element = typename reflect::ElementOf<M>::Type;

    FieldDeclaration(Describe& describe, std::size_t index) : describe_(describe), index_(index) {}

    /// Every entry must be set (a single field: the reference).
    FieldDeclaration& filled() requires reflect::IsHandle<Element>::value {
      info().filled = true;
      return *this;
    }
    /// These slots of the array must be set; it must be long enough to have them.
    FieldDeclaration& filledSlots(
        std::initializer_list<std::size_t> slots) requires reflect::IsSlots<M>::value
        && reflect::IsHandle<Element>::value {
      FieldInfo& f = info();
      for (std::size_t slot : slots) {
        f.filledSlots.push_back(slot);
        f.minSlots = std::max(f.minSlots, slot + 1);
      }
      return *this;
    }
    /// Each object the field points at (a component's object, for a component reference)
    /// must carry each of these components.
    template <class... Required>
    requires reflect::IsHandle<Element>::value &&
        (std::is_base_of_v<Component, Required>&&...)FieldDeclaration& carries() {
      static_assert(!std::is_same_v<Element, Handle<Material>>, "a material carries no components");
      (info().carries.push_back(
           {typeid(Required),
            [](const GameObject& o) { return o.getComponent<Required>() != nullptr; }}),
       ...);
      return *this;
    }

    /// The next field (see Describe::field).
    template <class M2, class Base>
    requires std::is_base_of_v<Base, C> FieldDeclaration<M2> field(std::string name,
                                                                   M2 Base::*member,
                                                                   std::size_t minSlots = 0) {
      return describe_.field(std::move(name), member, minSlots);
    }

   private:
    FieldInfo& info() { return describe_.info_.fields[index_]; }

    Describe& describe_;  // the describe the field belongs to
    std::size_t index_;   // the field's place in its type's list
  };

  explicit Describe(TypeInfo& info) : info_(info) {}

  /// A designer field; for arrays, `minSlots` is how many slots the code addresses.
  template <class M, class Base>
  requires std::is_base_of_v<Base, C> FieldDeclaration<M> field(std::string name, M Base::*member,
                                                                std::size_t minSlots = 0) {
    FieldInfo f;
    f.name = std::move(name);
    f.minSlots = minSlots;
    if constexpr (reflect::IsSlots<M>::value) {
      using E = typename reflect::IsSlots<M>::Element;
      f.kind = reflect::kindOf<E>();
      f.isArray = true;
      f.size = [member](const Component& c) {
        return items(static_cast<const C&>(c).*member).size();
      };
      f.resize = [member](Component& c, std::size_t n) {
        items(static_cast<C&>(c).*member).resize(n);
      };
      f.read = [member](const Component& c, std::size_t i) -> const void* {
        return &items(static_cast<const C&>(c).*member).at(i);
      };
      f.write = [member](Component& c, std::size_t i) -> void* {
        return &items(static_cast<C&>(c).*member).at(i);
      };
      refTypeOf<E>(f);
      reflect::fillElementAccess<E>(f);
    } else {
      f.kind = reflect::kindOf<M>();
      f.size = [](const Component&) -> std::size_t { return 1; };
      f.read = [member](const Component& c, std::size_t) -> const void* {
        return &(static_cast<const C&>(c).*member);
      };
      f.write = [member](Component& c, std::size_t) -> void* {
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
    return FieldDeclaration<M>(*this, info_.fields.size() - 1);
  }

  /// A handler: `void()`, or one that answers a value (a readiness query answers a bool).
  template <class R>
  Describe& handler(std::string name, R (C::*method)()) {
    return addHandler<R>(std::move(name), HandlerInfo::Arg::none, method,
                         [method](C& self, const HandlerArg&) { return (self.*method)(); });
  }
  /// A handler with one int or string argument, as the scene sets it.
  template <class R, class A>
  Describe& handler(std::string name, R (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    static_assert(std::is_same_v<Arg, int> || std::is_same_v<Arg, std::string>,
                  "a handler argument is an int or a string");
    return addHandler<R>(
        std::move(name),
        std::is_same_v<Arg, int> ? HandlerInfo::Arg::integer : HandlerInfo::Arg::string, method,
        [method](C& self, const HandlerArg& arg) {
          const Arg* given = std::get_if<Arg>(&arg);
          return (self.*method)(given ? *given : Arg{});
        });
  }

  /// A sequence that can be started by name, and by member pointer from the class's code.
  Describe& sequence(std::string name, Sequence (C::*method)()) {
    info_.sequences.push_back({std::move(name),
                               [method](Component& c) { return (static_cast<C&>(c).*method)(); },
                               matcher(method)});
    return *this;
  }

  /// A read-only property under the name tools read it by: a const member function, a data
  /// member or a function of the component, whose result is Showable (value.h).
  template <class Get>
  Describe& property(std::string name, Get get) {
    using R = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
    static_assert(Showable<R>, "a property answers a value that ValueOf can show");
    info_.properties.push_back({std::move(name), [get](const Component& c) {
                                  return valueOf(std::invoke(get, static_cast<const C&>(c)));
                                }});
    return *this;
  }

  /// The component acts on trigger contacts: the loader rejects a scene in which its object
  /// carries no enabled trigger volume.
  Describe& needsTriggerVolume() {
    info_.needsTriggerVolume = true;
    return *this;
  }
  /// For colliders: when enabled, the component is a trigger volume while `isTrigger`
  /// (a const member function) answers true.
  template <class Get>
  Describe& triggerVolumeWhen(Get isTrigger) {
    info_.isTriggerVolume = [isTrigger](const Component& c) {
      return static_cast<bool>(std::invoke(isTrigger, static_cast<const C&>(c)));
    };
    return *this;
  }

  /// The class's static `instance` handle.
  Describe& instance(Handle<C>* handle) {
    info_.instance = [handle]() -> Component* { return handle->get(); };
    return *this;
  }

  /// Rejects impossible designer values when a scene loads: `check` answers what is wrong,
  /// or an empty string.
  Describe& check(std::string (*rule)(const C&)) {
    info_.validate = [rule](const Component& c) { return rule(static_cast<const C&>(c)); };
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
    if constexpr (requires { v.items(); })
      return v.items();
    else
      return v;
  }
  template <class E>
  static void refTypeOf(FieldInfo& f) {
    if constexpr (reflect::IsHandle<E>::value) {
      using Target = typename reflect::IsHandle<E>::Target;
      if constexpr (std::is_base_of_v<Component, Target>) f.refType = typeid(Target);
    }
  }

  /// Recognises the member pointer `method` in a std::any.
  template <class Method>
  static std::function<bool(const std::any&)> matcher(Method method) {
    return [method](const std::any& given) {
      const Method* m = std::any_cast<Method>(&given);
      return m && *m == method;
    };
  }

  template <class R, class Method, class F>
  Describe& addHandler(std::string name, HandlerInfo::Arg arg, Method method, F run) {
    HandlerInfo h;
    h.name = std::move(name);
    h.arg = arg;
    h.hasResult = !std::is_void_v<R>;
    h.is = matcher(method);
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

  TypeInfo& info_;                               // what is being described
  std::vector<std::function<void(C&)>> namers_;  // name each slot array of a new component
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
  info->update = &reflect::frameRun<C, reflect::FrameCallback::update>;
  info->fixedUpdate = &reflect::frameRun<C, reflect::FrameCallback::fixed>;
  info->lateUpdate = &reflect::frameRun<C, reflect::FrameCallback::late>;
  auto describe = std::make_shared<Describe<C>>(*info);
  C::describe(*describe);
  info->prepare = [describe](Component& c) { describe->nameSlots(static_cast<C&>(c)); };
  info->create = []() -> std::unique_ptr<Component> { return std::make_unique<C>(); };
  insert(std::move(info));
}

}  // namespace mh
