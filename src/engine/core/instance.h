#pragma once
// The live instance of a component class that keeps one in its static `instance` handle
// (`inline static Handle<timer> instance;`, set in its onCreate). Code that acts on another
// class's instance reads it with requireInstance, so a scene without one is a fault of the
// scene data that names the class (abandoning that callback or sequence step), not a bare
// "empty reference".
//
//   requireInstance<timer>().StartGB();

#include <string>
#include <typeinfo>

#include "engine/core/fault.h"
#include "engine/core/game_object.h"

namespace mh {

/// T::instance's target; throws SceneFault ("timer.instance: no timer is live in the scene")
/// when it is empty.
template <class T>
[[nodiscard]] T& requireInstance() {
  if (T* live = T::instance.get()) return *live;
  const std::string name = componentTypeName(typeid(T));
  throw SceneFault(name + ".instance: no " + name + " is live in the scene");
}

}  // namespace mh
