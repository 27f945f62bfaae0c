#include "game/ads/banner.h"

#include "engine/core/describe.h"
#include "game/ads/hook_manager.h"

namespace mh {

void banner::describe(Describe<banner>&) {}

void banner::onEnable() {
  AdsManager* ads = managerForHook("banner", "its banner");
  if (!ads) return;
  ads->showAdmobAdpativeBannerTop();
  ads->hideAdmobBottomLeftBanner();
}

}  // namespace mh
