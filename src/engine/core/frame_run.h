#pragma once
// Runs of a per-frame callback. The frame loop calls onFixedUpdate, onUpdate and onLateUpdate
// on each stretch of consecutive components of one class with one call of that class's run,
// which calls the override directly on each of them: no indirect call and no look in the
// vtable per component.

#include <cstddef>
#include <exception>

#include "engine/core/component.h"

namespace mh {

/// Where a run stopped: the component whose callback threw, and what it threw.
struct FrameFault {
  Component* component = nullptr;
  std::exception_ptr exception;
};

/// Calls one callback on the components of items[begin, end) in order, reading each entry
/// just before its call and passing over empty ones. Stops at the first callback that throws
/// and returns its index, with `fault` filled in; else returns `end`.
using FrameRun = std::size_t (*)(Component* const* items, std::size_t begin, std::size_t end,
                                 FrameFault& fault) noexcept;

namespace reflect {

/// The loop of every FrameRun: `call(component)` on each component of the range.
template <class Call>
std::size_t runEach(Component* const* items, std::size_t begin, std::size_t end, FrameFault& fault,
                    Call call) noexcept {
  for (std::size_t i = begin; i < end; ++i) {
    Component* c = items[i];
    if (!c) continue;
    try {
      call(*c);
    } catch (...) {
      fault = {c, std::current_exception()};
      return i;
    }
  }
  return end;
}

enum class FrameCallback { fixed, update, late };

/// The run of class C's own override: for components whose class is exactly C.
template <class C, FrameCallback K>
std::size_t frameRun(Component* const* items, std::size_t begin, std::size_t end,
                     FrameFault& fault) noexcept {
  return runEach(items, begin, end, fault, [](Component& c) {
    C& self = static_cast<C&>(c);
    if constexpr (K == FrameCallback::fixed) {
      self.C::onFixedUpdate();
    } else if constexpr (K == FrameCallback::update) {
      self.C::onUpdate();
    } else {
      self.C::onLateUpdate();
    }
  });
}

}  // namespace reflect
}  // namespace mh
