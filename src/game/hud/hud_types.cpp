#include "game/hud/hud_types.h"

#include "engine/core/describe.h"
#include "game/hud/driving_hud.h"
#include "game/hud/minimap.h"
#include "game/hud/objective_arrow.h"
#include "game/hud/speedometer.h"

namespace mh {

void registerHudTypes(Registry& registry) {
  registry.add<DrivingHud>("DrivingHud");
  registry.add<Minimap>("Minimap");
  registry.add<ObjectiveArrow>("ObjectiveArrow");
  registry.add<Speedometer>("Speedometer");
}

}  // namespace mh
