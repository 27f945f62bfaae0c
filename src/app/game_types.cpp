#include "app/game_types.h"

#include "game/ads/ads_types.h"
#include "game/gameplay/gameplay_types.h"
#include "game/hud/hud_types.h"
#include "game/shell/shell_types.h"

namespace mh::app {

void registerGameTypes(Registry& registry) {
  registerShellTypes(registry);
  registerGameplayTypes(registry);
  registerAdsTypes(registry);
  registerHudTypes(registry);
}

}  // namespace mh::app
