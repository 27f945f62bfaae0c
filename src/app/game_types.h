#pragma once
// The game's component classes, library by library, for the registry.

namespace mh {

class Registry;

namespace app {

/// Registers the shell's, the gameplay's and the ads' component classes.
void registerGameTypes(Registry& registry);

}  // namespace app
}  // namespace mh
