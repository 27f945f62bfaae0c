#pragma once
// The component classes of this library: the splash, the main menu, the garage, the level selection
// and the coin labels.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerShellTypes(Registry& registry);

}  // namespace mh
