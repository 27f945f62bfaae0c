#include "game/ads/banner2.h"

#include "engine/core/describe.h"
#include "game/ads/hook_manager.h"

namespace mh {

void banner2::describe(Describe<banner2>&) {}

void banner2::onEnable() {
  if (AdsManager* ads = managerForHook("banner2", "its interstitial")) ads->showAdmobInterstitial();
}

}  // namespace mh
