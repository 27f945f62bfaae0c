#include "game/hud/hud_types.h"

#include "engine/core/describe.h"
#include "game/hud/best_time.h"
#include "game/hud/display_settings.h"
#include "game/hud/driving_hud.h"
#include "game/hud/focus_pause.h"
#include "game/hud/level_best_time.h"
#include "game/hud/minimap.h"
#include "game/hud/objective_arrow.h"
#include "game/hud/replay_offer.h"
#include "game/hud/speedometer.h"

namespace mh {

void registerHudTypes(Registry& registry) {
  registry.add<BestTime>("BestTime");
  registry.add<DisplaySettings>("DisplaySettings");
  registry.add<DrivingHud>("DrivingHud");
  registry.add<FocusPause>("FocusPause");
  registry.add<LevelBestTime>("LevelBestTime");
  registry.add<Minimap>("Minimap");
  registry.add<ObjectiveArrow>("ObjectiveArrow");
  registry.add<ReplayOffer>("ReplayOffer");
  registry.add<Speedometer>("Speedometer");
}

}  // namespace mh
