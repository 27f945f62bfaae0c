#include "game/ads/banner.h"

#include "game/ads/hook_manager.h"
#include "engine/core/describe.h"

namespace mh {

void banner::describe(Describe<banner>&) {}

void banner::onEnable() {
  AdsManager* ads = managerForHook("banner", "its banner");
  if (!ads) return;
  ads->showAdmobAdpativeBannerTop();
  ads->hideAdmobBottomLeftBanner();
}

}  // namespace mh
