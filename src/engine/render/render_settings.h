#pragma once
// Scene-wide drawing state the game changes: the sky material.

#include "engine/core/handle.h"
#include "engine/render/material.h"

namespace mh::render {

/// The active scene's sky material; empty when the scene has none.
[[nodiscard]] Handle<Material> skyMaterial() noexcept;
void setSkyMaterial(Handle<Material> material) noexcept;

}  // namespace mh::render
