#pragma once
// The player's next objective in the running level, as the guide arrows lead there: the
// attach point while the arrows to the trolley are up and its trigger is live, then the
// depot's drop point once the arrows to the depot are up and until the delivery. The level is
// the level controller's (`Gameplay::instance`) `LevelSelection::LevelNo`; its slots are the
// ones the level scripts use (scene_slots.h).

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace mh {
class GameObject;
}

namespace mh::hud {

struct Objective {
  std::string name;  ///< "trolley" (the attach point) or "depot" (the drop point)
  Vec3 position;     ///< the objective's trigger, m, world
};

/// The objective now; nothing outside a level, before the first leg's arrows or after the
/// delivery.
[[nodiscard]] std::optional<Objective> currentObjective();

/// The vehicle the player drives in the running level, or nullptr outside one.
[[nodiscard]] GameObject* drivenVehicle();

/// The heading of `object` on the ground, degrees clockwise from north (the world's +z),
/// 0..360.
[[nodiscard]] float headingOf(const GameObject& object) noexcept;

}  // namespace mh::hud
