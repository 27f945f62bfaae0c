#include "game/hud/minimap.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/physics/terrain_collider.h"
#include "game/gameplay/gameplay.h"
#include "game/hud/objective.h"
#include "game/shell/level_selection.h"

namespace mh {

void Minimap::describe(Describe<Minimap>& d) {
  d.field("map", &Minimap::map);
  d.check([](const Minimap& m) -> std::string {
    return m.map ? "" : "map: expected the map view it fills";
  });
}

void Minimap::onEnable() {
  readRoad();
  follow();
}

void Minimap::onLateUpdate() { follow(); }

void Minimap::readRoad() {
  map->road.clear();
  const Gameplay* g = Gameplay::instance.get();
  const int level = LevelSelection::LevelNo;
  if (!g || level < 0 || static_cast<std::size_t>(level) >= g->levels.size()) return;
  const TerrainCollider* ground = g->levels[level]->getComponentInChildren<TerrainCollider>();
  if (!ground) return;
  // The road's points are in the ground object's space, on its plane.
  const GameObject& object = ground->gameObject();
  for (const Vec2& p : ground->road) {
    const Vec3 world = object.position() + object.rotation() * Vec3{p.x, 0, p.y};
    map->road.push_back({world.x, world.z});
  }
}

void Minimap::follow() {
  if (const GameObject* vehicle = hud::drivenVehicle()) {
    const Vec3 at = vehicle->position();
    map->player = {at.x, at.z};
    map->heading = hud::headingOf(*vehicle);
  }
  const auto target = hud::currentObjective();
  map->showTarget = target.has_value();
  if (target) map->target = {target->position.x, target->position.z};
}

}  // namespace mh
