#pragma once
// A designer-set call from a button, a slider or a link to a handler of a component:
// the target object, the component type on it, the handler's name and an optional argument.

#include <string>
#include <variant>

#include "engine/core/handle.h"

namespace mh {

class GameObject;

/// No argument, an int or a string, as the scene sets it.
using HandlerArg = std::variant<std::monostate, int, std::string>;
/// Nothing, or what the handler answers (a readiness query answers a bool).
using HandlerResult = std::variant<std::monostate, bool, int, float, std::string>;

struct Binding {
  Handle<GameObject> target;  ///< object carrying the component
  std::string component;      ///< registered component type
  std::string handler;        ///< registered handler name
  HandlerArg arg;             ///< passed to handlers that take one
};

/// Runs the binding as a tap would. A fault inside the handler, an empty target or a missing
/// component or handler is logged and abandons only this call.
void invokeBinding(const Binding& binding);

}  // namespace mh
