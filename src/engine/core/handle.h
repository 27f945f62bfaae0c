#pragma once
// Weak handles to scene objects and components. Anything that can outlive its target (a
// designer field, a sequence, a scheduled call, an SDK callback, a static `instance`)
// holds a Handle: it reads as empty once the target is destroyed, never as a dangling
// pointer.

#include <memory>
#include <type_traits>

#include "engine/core/fault.h"

namespace mh {

/// Shared between a live target and every handle to it; cleared when the target dies.
struct LifeToken {
  bool alive = true;
};

/// Base of everything a handle can point at: it owns the life token.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { token_->alive = false; }

  [[nodiscard]] const std::shared_ptr<LifeToken>& lifeToken() const noexcept { return token_; }

 private:
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: an empty handle reads like a null pointer
  Handle(T* target) {        // NOLINT: handles are taken from raw targets everywhere
    if (target) {
      target_ = target;
      token_ = static_cast<const Tracked*>(target)->lifeToken();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}  // NOLINT

  /// The target, or nullptr once it has been destroyed.
  [[nodiscard]] T* get() const noexcept { return token_ && token_->alive ? target_ : nullptr; }
  [[nodiscard]] explicit operator bool() const noexcept { return get() != nullptr; }

  /// Checked access: an empty handle is a fault of the scene data.
  T* operator->() const { return &operator*(); }
  T& operator*() const {
    T* t = get();
    if (!t) throw SceneFault("empty reference");
    return *t;
  }

  void reset() noexcept { *this = Handle(); }
  friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) noexcept { return a.get() == b; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace mh
