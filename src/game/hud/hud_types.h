#pragma once
// The component classes of this library: the driving view's instruments.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerHudTypes(Registry& registry);

}  // namespace mh
