#pragma once
// The component classes of this library: mesh renderers, the animator, the cameras, lights
// and particle emitters.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerRenderTypes(Registry& registry);

}  // namespace mh
