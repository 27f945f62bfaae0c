#pragma once
// The checks of a loaded component that its class's describe declares: the slots and
// references that must be set, the components the objects its fields point at must carry,
// and the trigger volume a component that acts on contacts needs. Each answers what is
// wrong, naming the field, the entry or slot, the object and what was expected, or "";
// the loader puts the file, the object path and the component in front.

#include <string>

#include "engine/core/registry.h"

namespace mh::engine {

/// What the field's declarations find wrong with the component's value of it.
[[nodiscard]] std::string checkDeclaredField(const FieldInfo& field, const Component& component);
/// Whether a component that needs a trigger volume has an enabled one on its object.
[[nodiscard]] std::string checkTriggerVolume(const Component& component);

}  // namespace mh::engine
