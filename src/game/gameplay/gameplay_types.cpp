/*
 * Enters the gameplay component classes into the registry in one call, pairing each type with a
 * string spelled like its class.
 */
#include "game/gameplay/gameplay_types.h"

#include "engine/core/describe.h"
#include "game/gameplay/animationtexture.h"
#include "game/gameplay/cat.h"
#include "game/gameplay/cons.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/jeep_trigger.h"
#include "game/gameplay/man.h"
#include "game/gameplay/player.h"
#include "game/gameplay/sky_box.h"
#include "game/gameplay/timeeefail.h"
#include "game/gameplay/timer.h"
#include "game/gameplay/traffic.h"

namespace mh {

// The strings are what scenes refer to, so they are case-sensitive data: renaming a class must
// leave its string alone, and a new component needs its own line here.
void registerGameplayTypes(Registry& registry) {
  registry.add<Animationtexture>("Animationtexture");
  registry.add<cat>("cat");
  registry.add<cons>("cons");
  registry.add<Gameplay>("Gameplay");
  registry.add<JeepTrigger>("JeepTrigger");
  registry.add<Man>("Man");
  registry.add<Player>("Player");
  registry.add<skyBox>("skyBox");
  registry.add<TIMEEEFAIL>("TIMEEEFAIL");
  registry.add<timer>("timer");
  registry.add<TRAFFIC>("TRAFFIC");
}

}  // namespace mh
