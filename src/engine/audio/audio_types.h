#pragma once
// The component classes of this library: audio sources.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerAudioTypes(Registry& registry);

}  // namespace mh
