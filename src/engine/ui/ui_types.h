#pragma once
// The component classes of this library: rectangles, images, texts, buttons and sliders, the
// on-screen driving controls and the key-binding panel.

namespace mh {

class Registry;

/// Registers every component class of this library, under the names scenes use.
void registerUiTypes(Registry& registry);

}  // namespace mh
