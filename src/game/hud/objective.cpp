#include "game/hud/objective.h"

#include <cmath>
#include <iterator>

#include "engine/core/game_object.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/scene_slots.h"
#include "game/shell/level_selection.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh::hud {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

bool live(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

std::optional<Objective> currentObjective() {
  const Gameplay* g = Gameplay::instance.get();
  const int level = LevelSelection::LevelNo;
  if (!g || level < 0 || level >= static_cast<int>(std::size(scene_slots::kLevels)))
    return std::nullopt;
  const scene_slots::Level& slots = scene_slots::kLevels[level];
  if (live(g->Arrows[level]) && live(g->cubes[slots.attachTrigger]))
    return Objective{"trolley", g->cubes[slots.attachTrigger]->position()};
  if (live(g->Arrows1[level]) && live(g->pkpoint[slots.dropPoint]))
    return Objective{"depot", g->pkpoint[slots.dropPoint]->position()};
  return std::nullopt;
}

GameObject* drivenVehicle() {
  const Gameplay* g = Gameplay::instance.get();
  const int index = VehicleSelectionN::_index;
  if (!g || index < 0 || static_cast<std::size_t>(index) >= g->players.size()) return nullptr;
  return g->players.items()[static_cast<std::size_t>(index)].get();
}

float headingOf(const GameObject& object) noexcept {
  const Vec3 ahead = object.forward();
  const float degrees = std::atan2(ahead.x, ahead.z) * kDegrees;
  return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace mh::hud
