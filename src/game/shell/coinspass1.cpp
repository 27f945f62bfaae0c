#include "game/shell/coinspass1.h"

#include "engine/core/describe.h"
#include "game/shell/saved_settings.h"

namespace mh {

void coinspass1::describe(Describe<coinspass1>&) {}

void coinspass1::onEnable() { saved::grantCoins(saved::kBonusGrant); }

}  // namespace mh
