#pragma once
// The component classes of this library: the ad manager, the consent and app-services start-up and
// the placement hooks.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerAdsTypes(Registry& registry);

}  // namespace mh
