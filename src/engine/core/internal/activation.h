#pragma once
// Activation: recomputes which objects are active in the hierarchy below some objects and
// brings their components along: every newly active component is created before any is
// enabled; components of objects that went inactive are disabled and their sequences stop.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace mh::engine {

void refreshActivation(const std::vector<GameObject*>& tops);
/// Makes a component effective (update lists, onEnable) or not (onDisable).
void enableComponent(Component& c);
void disableComponent(Component& c);
void createComponent(Component& c);

}  // namespace mh::engine
