#pragma once
// Copies an object tree with its components' designer fields; references that point into
// the copied tree are pointed at the copies, the others are kept.

#include <memory>

#include "engine/core/game_object.h"

namespace mh::engine {

[[nodiscard]] std::unique_ptr<GameObject> copyObjectTree(const GameObject& original);

}  // namespace mh::engine
