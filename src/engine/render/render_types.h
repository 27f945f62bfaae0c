#pragma once
// The component classes of this library: mesh renderers, the animator and the cameras.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerRenderTypes(Registry& registry);

}  // namespace mh
