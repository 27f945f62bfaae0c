#include "game/shell/coinsupdate.h"

#include "engine/core/describe.h"
#include "game/shell/saved_settings.h"

namespace mh {

void COINSUPDATE::describe(Describe<COINSUPDATE>& d) {
  d.field("TOTALCOINS", &COINSUPDATE::TOTALCOINS).filled();
}

void COINSUPDATE::onUpdate() { TOTALCOINS->text = saved::coinText(); }

}  // namespace mh
