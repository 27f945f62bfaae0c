// AdsManager: creation, the low-memory gate, ad-unit ids, the start-up chain, the app going
// to the background and returning, and the app-open ad with the banners around it.
#include "game/ads/ads_manager.h"

#include <utility>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/app.h"
#include "game/ads/ad_unit_ids.h"
#include "game/ads/ads_manager_banner_fields.h"

namespace mh {

namespace {

/// Devices with less memory than this, MB, are the low-end ones the gate can keep ads off.
constexpr int kLowEndBelowMB = 2048;
/// The wait between a return from the background and the app-open attempt, s: a full-screen
/// ad that closes within it clears wentToBackground first, so no app-open ad lands on it.
constexpr double kAppOpenDelayAfterReturn = 0.15;
constexpr double kFirstRewardedLoad = 5.0;              // s after initialisation
constexpr double kFirstRewardedInterstitialLoad = 6.0;  // s after initialisation

void fillIfEmpty(std::string& id, const char* fallback) {
  if (id.empty()) id = fallback;
}

}  // namespace

void AdsManager::describe(Describe<AdsManager>& d) {
  for (const BannerFieldInfo& f : kBannerFields) d.field(f.name, f.view);
  for (const BannerFieldInfo& f : kBannerFields) d.field(std::string(f.name) + "Loaded", f.loaded);
  for (const BannerFieldInfo& f : kBannerFields)
    d.field(std::string(f.name) + "Showing", f.showing);
  d.field("interstitialAd0", &AdsManager::interstitialAd0)
      .field("interstitialAd1", &AdsManager::interstitialAd1)
      .field("interstitialAd2", &AdsManager::interstitialAd2)
      .field("interstitialAd3", &AdsManager::interstitialAd3)
      .field("interstitialAd4", &AdsManager::interstitialAd4)
      .field("rewardedInterstitialAD", &AdsManager::rewardedInterstitialAD)
      .field("videoAD", &AdsManager::videoAD)
      .field("thisAppOpenAd", &AdsManager::thisAppOpenAd);
  d.field("screenOrientation", &AdsManager::screenOrientation)
      .field("showAppOpenAd", &AdsManager::showAppOpenAd)
      .field("StopShowingAdsOnLowEndDevices", &AdsManager::StopShowingAdsOnLowEndDevices)
      .field("admobBannerIds", &AdsManager::admobBannerIds)
      .field("admobInterstitialIds", &AdsManager::admobInterstitialIds)
      .field("admobRewardedInterstitialID", &AdsManager::admobRewardedInterstitialID)
      .field("admobRewardedVideoID", &AdsManager::admobRewardedVideoID)
      .field("appOpenAdID", &AdsManager::appOpenAdID)
      .field("ShowTestAds", &AdsManager::ShowTestAds)
      .field("minRamSize", &AdsManager::minRamSize)
      .field("isAdAlreadyShowing", &AdsManager::isAdAlreadyShowing)
      .field("deviceRam", &AdsManager::deviceRam)
      .field("wentToBackground", &AdsManager::wentToBackground)
      .field("bannerInc", &AdsManager::bannerInc)
      .field("isShowingAppOpenAd", &AdsManager::isShowingAppOpenAd);

  d.handler("InitializeAdmob", &AdsManager::InitializeAdmob)
      .handler("LoadAppOpenAd", &AdsManager::LoadAppOpenAd)
      .handler("ShowAdmobAppOpenAd", &AdsManager::ShowAdmobAppOpenAd)
      .handler("DelayInAppOpen", &AdsManager::DelayInAppOpen);
  describeBanners(d);
  describeFullScreen(d);
  d.instance(&AdsManager::instance);
}

// --- lifecycle -------------------------------------------------------------------------------

void AdsManager::onCreate() {
  if (instance && instance.get() != this) {
    GameObject::destroy(gameObject());
    return;
  }
  instance = this;
  minRamSize = kLowEndBelowMB;
  deviceRam = static_cast<float>(app::deviceMemoryMB());
  gameObject().dontDestroyOnLoad();
}

void AdsManager::onAppPause(bool paused) {
  if (instance.get() != this) return;  // a copy waiting for its end-of-frame removal
  if (paused) {
    wentToBackground = true;
    return;
  }
  cancelInvoke(&AdsManager::DelayInAppOpen);
  invoke(&AdsManager::DelayInAppOpen, kAppOpenDelayAfterReturn);
}

bool AdsManager::adsAllowed() const noexcept {
  return !(StopShowingAdsOnLowEndDevices && deviceRam < static_cast<float>(minRamSize));
}

// --- start-up chain --------------------------------------------------------------------------

void AdsManager::InitializeAdmob() {
  if (!adsAllowed()) return;
  checkForAdIds();
  ads::service().initialize([self = Handle<AdsManager>(this)](const ads::InitializationStatus&) {
    if (self) self->OnInitializationComp();
  });
}

void AdsManager::checkForAdIds() {
  if (!admobBannerIds.empty()) fillIfEmpty(admobBannerIds[0], ad_ids::kBannerSample);
  for (std::string& id : admobInterstitialIds) fillIfEmpty(id, ad_ids::kInterstitialSample);
  fillIfEmpty(admobRewardedInterstitialID, ad_ids::kRewardedInterstitialSample);
  fillIfEmpty(admobRewardedVideoID, ad_ids::kRewardedSample);
  fillIfEmpty(appOpenAdID, ad_ids::kAppOpenFallback);
}

void AdsManager::OnInitializationComp() {
  invoke(&AdsManager::LoadVideoAD, kFirstRewardedLoad);
  tryToLoadAllInterstitials();
  invoke(&AdsManager::loadAdmobRewardedInterstitial, kFirstRewardedInterstitialLoad);
  if (showAppOpenAd) LoadAppOpenAd();
}

ads::AdRequest AdsManager::CreateAdRequest() { return ads::AdRequest{}; }

// --- app-open ad -----------------------------------------------------------------------------

void AdsManager::DelayInAppOpen() {
  if (wentToBackground && showAppOpenAd && !isAdAlreadyShowing) ShowAdmobAppOpenAd();
}

void AdsManager::LoadAppOpenAd() {
  if (!adsAllowed()) return;
  if (thisAppOpenAd) {
    thisAppOpenAd->destroy();
    thisAppOpenAd.reset();
  }
  const std::string adUnit = ShowTestAds ? ad_ids::kAppOpenTestMode : appOpenAdID;
  ads::service().loadAppOpen(
      adUnit, CreateAdRequest(),
      [self = Handle<AdsManager>(this)](std::shared_ptr<ads::AppOpenAd> ad,
                                        const std::optional<ads::AdError>& error) {
        if (!self) return;
        if (!ad || error) {
          log::error("AdsManager: app-open ad failed to load: " +
                     (error ? error->message : std::string("no ad")));
          return;
        }
        self->onAppOpenLoaded(std::move(ad));
      });
}

void AdsManager::onAppOpenLoaded(std::shared_ptr<ads::AppOpenAd> ad) {
  thisAppOpenAd = std::move(ad);
  const Handle<AdsManager> self(this);
  thisAppOpenAd->onImpression = [self] {
    if (self) self->isShowingAppOpenAd = true;
  };
  thisAppOpenAd->onClosed = [self] {
    if (!self) return;
    self->wentToBackground = false;
    self->thisAppOpenAd.reset();  // the service frees a closed ad itself
    self->isShowingAppOpenAd = false;
    self->LoadAppOpenAd();
    self->ShowBannersForAppOpenAd();
  };
  thisAppOpenAd->onFailedToShow = [self](const ads::AdError&) {
    if (!self) return;
    self->thisAppOpenAd.reset();
    self->isShowingAppOpenAd = false;
    self->ShowBannersForAppOpenAd();
  };
}

void AdsManager::ShowAdmobAppOpenAd() {
  if (!adsAllowed()) return;
  if (!thisAppOpenAd || !thisAppOpenAd->canShow()) {
    LoadAppOpenAd();  // empties the field: the new ad serves a later call
    return;
  }
  if (isShowingAppOpenAd) return;
  thisAppOpenAd->show();
  HideBannersForAppOpenAd();
}

void AdsManager::HideBannersForAppOpenAd() {
  if (!adsAllowed()) return;
  for (const BannerFieldInfo& f : kBannerFields)
    if (this->*f.view && this->*f.showing) (this->*f.view)->hide();
}

void AdsManager::ShowBannersForAppOpenAd() {
  if (!adsAllowed()) return;
  for (const BannerFieldInfo& f : kBannerFields)
    if (this->*f.view && this->*f.showing) (this->*f.view)->show();
}

// --- tools -----------------------------------------------------------------------------------

}  // namespace mh
