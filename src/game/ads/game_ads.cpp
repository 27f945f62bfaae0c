#include "game/ads/game_ads.h"

#include "engine/core/describe.h"
#include "game/ads/hook_manager.h"

namespace mh {

namespace {

/// From activation to the interstitial request, s of game time.
constexpr double kInterstitialDelay = 0.5;

}  // namespace

void GameAds::describe(Describe<GameAds>& d) { d.sequence("ADsDelay", &GameAds::ADsDelay); }

void GameAds::onEnable() {
  if (AdsManager* ads = managerForHook("GameAds", "its banner"))
    ads->showAdMobRectangleBannerBottomLeft();
  startSequence(&GameAds::ADsDelay);
}

void GameAds::onDisable() {
  // Nothing to hide without a manager (it goes last, when the app ends).
  if (AdsManager::instance) AdsManager::instance->hideAdmobBottomLeftBanner();
}

Sequence GameAds::ADsDelay() {
  co_await wait(kInterstitialDelay);
  if (AdsManager* ads = managerForHook("GameAds", "its interstitial")) ads->showAdmobInterstitial();
}

}  // namespace mh
