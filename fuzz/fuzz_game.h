#pragma once
// What the fuzz targets share: the game's component classes registered and one engine,
// started once per process on a data folder of its own, with the automation test scenes as
// its build list. Nothing is printed: a fuzz run executes millions of inputs.

#include "engine/core/internal/engine.h"

namespace mh::fuzz {

/// The engine, made on first use; `scene` (from the automation test scenes: "Yard",
/// "Track") is loaded and has run its first frame.
[[nodiscard]] engine::Engine& gameOn(const char* scene);

}  // namespace mh::fuzz
