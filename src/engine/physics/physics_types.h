#pragma once
// The component classes of this library: bodies, colliders, joints, vehicles, the character, paths
// and keyframes.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerPhysicsTypes(Registry& registry);

}  // namespace mh
