#include "game/shell/coinspass.h"

#include "engine/core/describe.h"
#include "game/shell/saved_settings.h"

namespace mh {

void coinspass::describe(Describe<coinspass>&) {}

void coinspass::onEnable() { saved::grantCoins(saved::kLevelGrant); }

}  // namespace mh
