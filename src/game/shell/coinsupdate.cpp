#include "game/shell/coinsupdate.h"

#include "engine/core/describe.h"
#include "game/shell/saved_settings.h"

namespace mh {

void COINSUPDATE::describe(Describe<COINSUPDATE>& d) {
  d.field("TOTALCOINS", &COINSUPDATE::TOTALCOINS);
  d.check([](const COINSUPDATE& c) -> std::string {
    return c.TOTALCOINS ? "" : "TOTALCOINS: expected the label that shows the balance";
  });
}

void COINSUPDATE::onUpdate() {
  TOTALCOINS->text = saved::coinText();
}

}  // namespace mh
