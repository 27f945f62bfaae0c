#pragma once
// The component classes of this library: the level controller, the mission rules, the timers, the
// on-foot character, the cargo and roadside triggers and the sky.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerGameplayTypes(Registry& registry);

}  // namespace mh
