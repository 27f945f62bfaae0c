#pragma once
// The callback boundary: a fault of scene data (or any exception) thrown by game code is
// logged with the component and the callback, and that callback is abandoned.

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace mh::engine {

void reportFault(const Component* component, std::string_view what, const std::exception& e);
/// The same for a fault caught elsewhere and handed over (a run of frame callbacks).
void reportFault(const Component* component, std::string_view what,
                 const std::exception_ptr& fault);

template <class F>
bool guarded(const Component* component, std::string_view what, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    reportFault(component, what, e);
  } catch (...) {
    reportFault(component, what, std::runtime_error("unknown fault"));
  }
  return false;
}

}  // namespace mh::engine
