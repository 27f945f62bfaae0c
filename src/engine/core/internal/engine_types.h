#pragma once
// The engine's own component classes, for the registry.

namespace mh {

class Registry;

namespace engine {

/// Registers the component classes of the engine's libraries (physics, render, ui, audio).
/// Every engine does it when it starts; tools that read scenes without one call it first.
void registerEngineTypes(Registry& registry);

}  // namespace engine
}  // namespace mh
