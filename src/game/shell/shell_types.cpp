#include "game/shell/shell_types.h"

#include "engine/core/describe.h"
#include "game/shell/coinspass.h"
#include "game/shell/coinspass1.h"
#include "game/shell/coinsupdate.h"
#include "game/shell/level_selection.h"
#include "game/shell/mainmenu.h"
#include "game/shell/splash.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {

void registerShellTypes(Registry& registry) {
  registry.add<coinspass>("coinspass");
  registry.add<coinspass1>("coinspass1");
  registry.add<COINSUPDATE>("COINSUPDATE");
  registry.add<LevelSelection>("LevelSelection");
  registry.add<MAINMENU>("MAINMENU");
  registry.add<Splash>("Splash");
  registry.add<VehicleSelectionN>("VehicleSelectionN");
}

}  // namespace mh
