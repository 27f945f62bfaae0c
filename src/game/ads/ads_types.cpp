#include "game/ads/ads_types.h"

#include "engine/core/describe.h"
#include "game/ads/ads_manager.h"
#include "game/ads/banner.h"
#include "game/ads/banner1.h"
#include "game/ads/banner2.h"
#include "game/ads/game_ads.h"
#include "game/ads/int_inliz.h"
#include "game/ads/ump_manager.h"

namespace mh {

void registerAdsTypes(Registry& registry) {
  registry.add<AdsManager>("AdsManager");
  registry.add<banner>("banner");
  registry.add<banner1>("banner1");
  registry.add<banner2>("banner2");
  registry.add<GameAds>("GameAds");
  registry.add<int_inliz>("int_inliz");
  registry.add<UmpManager>("UmpManager");
}

}  // namespace mh
