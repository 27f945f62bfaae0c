#pragma once
// The base of every component. A component class overrides only the callbacks it needs.
//
// Lifecycle, per component:
// - onCreate: once, when its object is first active in the hierarchy (even if the component
//   itself is disabled); all components of a loaded scene are created before any is enabled.
// - onEnable / onDisable: each time the component becomes effectively enabled (enabled and
//   its object active in the hierarchy) or stops being so. Disabling through deactivation
//   also stops the component's sequences.
// - onStart: once, in the frame's update step, before its first onUpdate.
// - onUpdate, onFixedUpdate, onLateUpdate: while effectively enabled, in the frame order:
//   main-thread queue, fixed steps (onFixedUpdate, physics, trigger events), onStart then
//   onUpdate, scheduled calls then sequences that are due, onLateUpdate, drawing, end of frame.
// - onDestroy: when its object is removed at the end of a frame or by a scene load.
// - onTriggerEnter / Stay / Exit, onCollisionEnter: physics events with the other collider,
//   to the components of both objects; a handler may start a sequence (one per event).
// - onAppPause(true) when the app goes to the background, (false) when it returns.
// A callback that throws SceneFault is abandoned and logged; the rest of the game runs on.

#include <any>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace mh {

class Collider;
class GameObject;
struct TypeInfo;
namespace engine {
class ObjectAccess;
}

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] GameObject& gameObject() const noexcept { return *owner_; }
  /// The component's own flag; effective only while its object is active in the hierarchy.
  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const noexcept { return effective_; }
  /// The registered type name ("Gameplay", "AudioSource").
  [[nodiscard]] std::string_view typeName() const noexcept;
  /// The registered type (nullptr until the component is attached).
  [[nodiscard]] const TypeInfo* typeInfo() const noexcept { return state_.type; }

  // --- delayed sequences -------------------------------------------------------------------
  // Game code names its sequences and scheduled methods by member pointer
  // (startSequence(&Gameplay::WAit)), so the compiler checks them; scene data and tools reach
  // the same ones by the names their class's describe registers. A member pointer that the
  // describe does not register is a programmer's error (an assertion).

  /// Runs the sequence at once up to its first wait, then from the frame loop. A component
  /// whose object is inactive cannot start one (logged, nothing happens).
  void startSequence(Sequence sequence);
  /// Starts the registered sequence that runs this member function.
  template <class C>
  requires std::is_base_of_v<Component, C>
  void startSequence(Sequence (C::*method)()) { startSequence(sequenceName(method)); }
  /// Starts the sequence registered under this name; an unknown name is logged.
  void startSequence(std::string_view name);
  void stopAllSequences();

  // --- scheduled calls ---------------------------------------------------------------------
  /// Runs the registered handler `method` after `delay` s of game time.
  template <class C, class R>
  requires std::is_base_of_v<Component, C>
  void invoke(R (C::*method)(), double delay) { invoke(handlerName(method), delay); }
  /// Runs it after `delay` s, then every `rate` s until cancelled.
  template <class C, class R>
  requires std::is_base_of_v<Component, C>
  void invokeRepeating(R (C::*method)(), double delay, double rate) {
    invokeRepeating(handlerName(method), delay, rate);
  }
  /// Removes the pending calls of this component to that handler.
  template <class C, class R>
  requires std::is_base_of_v<Component, C>
  void cancelInvoke(R (C::*method)()) { cancelInvoke(handlerName(method)); }
  template <class C, class R>
  requires std::is_base_of_v<Component, C>
  [[nodiscard]] bool isInvoking(R (C::*method)()) const { return isInvoking(handlerName(method)); }
  /// The same by the handler's registered name; scheduling an unknown name is logged.
  void invoke(std::string_view method, double delay);
  void invokeRepeating(std::string_view method, double delay, double rate);
  /// Removes the pending calls of this component with that name (all of them without one).
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  [[nodiscard]] bool isInvoking(std::string_view method) const;

  // --- callbacks (see the contract above) ----------------------------------------------------
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onFixedUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collider&) {}
  virtual void onAppPause(bool /*paused*/) {}

 private:
  friend class engine::ObjectAccess;  // the engine-side state below is the engine's alone

  /// The names this component's class registers for a member function pointer (in a
  /// std::any); asserts that it registers one.
  [[nodiscard]] std::string_view sequenceName(const std::any& method) const;
  [[nodiscard]] std::string_view handlerName(const std::any& method) const;

  struct EngineState {
    const TypeInfo* type = nullptr;  // registered type, set when attached
    bool created = false;            // onCreate has run
    bool started = false;            // onStart has run
    int slots[3] = {-1, -1, -1};     // places in the fixed, update and late lists; -1: none
  };

  bool enabled_ = true;          // the component's own flag
  bool effective_ = false;       // enabled and its object active in the hierarchy
  GameObject* owner_ = nullptr;  // the object carrying it
  EngineState state_;
};

}  // namespace mh
