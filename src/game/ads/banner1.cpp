#include "game/ads/banner1.h"

#include "engine/core/describe.h"
#include "game/ads/hook_manager.h"

namespace mh {

void banner1::describe(Describe<banner1>&) {}

void banner1::onEnable() {
  if (AdsManager* ads = managerForHook("banner1", "its banner"))
    ads->showAdMobRectangleBannerBottomLeft();
}

}  // namespace mh
