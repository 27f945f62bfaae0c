// AdsManager: the five interstitial slots, the rewarded ad and the rewarded interstitial.
// Their impressions and closes keep isAdAlreadyShowing and clear wentToBackground, which
// keep app-open ads off them; the rewards unlock vehicles in the garage.
#include <array>
#include <cstddef>
#include <utility>

#include "engine/core/describe.h"
#include "game/ads/ad_unit_ids.h"
#include "game/ads/ads_manager.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {

namespace {

constexpr int kInterstitialSlots = 5;
/// Slot k loads (k + 1) * this after a show request, s: the loads are staggered.
constexpr double kInterstitialLoadStep = 0.5;
/// The rewarded interstitial's load after a request that found neither rewarded format
/// ready, s.
constexpr double kRewardedInterstitialRetry = 1.0;

constexpr std::array<std::shared_ptr<ads::InterstitialAd> AdsManager::*, kInterstitialSlots>
    kSlots = {&AdsManager::interstitialAd0, &AdsManager::interstitialAd1,
              &AdsManager::interstitialAd2, &AdsManager::interstitialAd3,
              &AdsManager::interstitialAd4};

/// The scheduling keys of the slot loads.
constexpr std::array<const char*, kInterstitialSlots> kSlotLoads = {
    "loadAdMobInterstital0", "loadAdMobInterstital1", "loadAdMobInterstital2",
    "loadAdMobInterstital3", "loadAdMobInterstital4"};

template <class Ad>
void destroyAd(std::shared_ptr<Ad>& ad) {
  if (!ad) return;
  ad->destroy();
  ad.reset();
}

template <class Ad>
[[nodiscard]] bool ready(const std::shared_ptr<Ad>& ad) {
  return ad && ad->canShow();
}

/// The events both rewarded formats share: the impression marks a full-screen ad as up; the
/// close clears both flags, then `reload` loads the next ad of the format.
void registerRewardedEvents(ads::FullScreenAd& ad, const Handle<AdsManager>& self,
                            void (AdsManager::*reload)()) {
  ad.onImpression = [self] {
    if (self) self->isAdAlreadyShowing = true;
  };
  ad.onClosed = [self, reload] {
    if (!self) return;
    self->wentToBackground = false;
    self->isAdAlreadyShowing = false;
    (self.get()->*reload)();
  };
}

}  // namespace

void AdsManager::describeFullScreen(Describe<AdsManager>& d) {
  d.handler("showAdmobInterstitial", &AdsManager::showAdmobInterstitial)
      .handler("loadAdMobInterstital0", &AdsManager::loadAdMobInterstital0)
      .handler("loadAdMobInterstital1", &AdsManager::loadAdMobInterstital1)
      .handler("loadAdMobInterstital2", &AdsManager::loadAdMobInterstital2)
      .handler("loadAdMobInterstital3", &AdsManager::loadAdMobInterstital3)
      .handler("loadAdMobInterstital4", &AdsManager::loadAdMobInterstital4);
  d.handler("ShowAdmobRewardedVideoAd", &AdsManager::ShowAdmobRewardedVideoAd)
      .handler("CheckIfAdmobRewardedVideoIsReady", &AdsManager::CheckIfAdmobRewardedVideoIsReady)
      .handler("ShowAdmobRewardedInterstitial", &AdsManager::ShowAdmobRewardedInterstitial)
      .handler("checkIfAdmobRewardedInterstitialIsLoaded",
               &AdsManager::checkIfAdmobRewardedInterstitialIsLoaded)
      .handler("ShowAdmobRewardVideoRewardInter", &AdsManager::ShowAdmobRewardVideoRewardInter)
      .handler("CheckIfAdmobRewardVideoRewardInterIsLoaded",
               &AdsManager::CheckIfAdmobRewardVideoRewardInterIsLoaded)
      .handler("LoadVideoAD", &AdsManager::LoadVideoAD)
      .handler("loadAdmobRewardedInterstitial", &AdsManager::loadAdmobRewardedInterstitial);
}

// --- interstitial slots ------------------------------------------------------------------------

void AdsManager::tryToLoadAllInterstitials() {
  // Loads still pending from an earlier call stay: each call adds its own five.
  for (int k = 0; k < kInterstitialSlots; ++k)
    invoke(kSlotLoads[static_cast<std::size_t>(k)], kInterstitialLoadStep * (k + 1));
}

void AdsManager::loadAdMobInterstital0() { loadAdMobInterstitalSlot(0); }
void AdsManager::loadAdMobInterstital1() { loadAdMobInterstitalSlot(1); }
void AdsManager::loadAdMobInterstital2() { loadAdMobInterstitalSlot(2); }
void AdsManager::loadAdMobInterstital3() { loadAdMobInterstitalSlot(3); }
void AdsManager::loadAdMobInterstital4() { loadAdMobInterstitalSlot(4); }

void AdsManager::loadAdMobInterstitalSlot(int slot) {
  if (!adsAllowed()) return;
  destroyAd(this->*kSlots[static_cast<std::size_t>(slot)]);
  if (ShowTestAds) {
    loadInterstitialAdCustom(slot, ad_ids::kInterstitialSample);
    return;
  }
  // A slot without a configured id stays empty.
  if (admobInterstitialIds.size() > static_cast<std::size_t>(slot))
    loadInterstitialAdCustom(slot, admobInterstitialIds[static_cast<std::size_t>(slot)]);
}

void AdsManager::loadInterstitialAdCustom(int slot, const std::string& adUnit) {
  ads::service().loadInterstitial(
      adUnit, CreateAdRequest(),
      [self = Handle<AdsManager>(this), slot](std::shared_ptr<ads::InterstitialAd> ad,
                                              const std::optional<ads::AdError>& error) {
        // A failed load is silent: the slot stays empty until its next load.
        if (!self || !ad || error) return;
        self.get()->*kSlots[static_cast<std::size_t>(slot)] = std::move(ad);
        self->RegisterInterEvents(slot);
      });
}

void AdsManager::RegisterInterEvents(int slot) {
  ads::InterstitialAd& ad = *(this->*kSlots[static_cast<std::size_t>(slot)]);
  const Handle<AdsManager> self(this);
  ad.onImpression = [self] {
    if (self) self->isAdAlreadyShowing = true;
  };
  ad.onClosed = [self, slot] {
    if (!self) return;
    self->wentToBackground = false;
    self->loadAdMobInterstitalSlot(slot);
    self->isAdAlreadyShowing = false;
  };
}

void AdsManager::showAdmobInterstitial() {
  if (!adsAllowed()) return;
  using Show = bool (AdsManager::*)();
  for (Show show :
       {&AdsManager::showAdmobInter0, &AdsManager::showAdmobInter1, &AdsManager::showAdmobInter2,
        &AdsManager::showAdmobInter3, &AdsManager::showAdmobInter4})
    if ((this->*show)()) return;
  tryToLoadAllInterstitials();
}

bool AdsManager::showAdmobInter0() { return showInterstitialSlot(0); }
bool AdsManager::showAdmobInter1() { return showInterstitialSlot(1); }
bool AdsManager::showAdmobInter2() { return showInterstitialSlot(2); }
bool AdsManager::showAdmobInter3() { return showInterstitialSlot(3); }
bool AdsManager::showAdmobInter4() { return showInterstitialSlot(4); }

bool AdsManager::showInterstitialSlot(int slot) {
  const auto& ad = this->*kSlots[static_cast<std::size_t>(slot)];
  if (!ready(ad)) return false;
  ad->show();
  tryToLoadAllInterstitials();
  return true;
}

// --- rewarded ad ---------------------------------------------------------------------------------

void AdsManager::LoadVideoAD() {
  if (!adsAllowed()) return;
  destroyAd(videoAD);
  const std::string adUnit = ShowTestAds ? ad_ids::kRewardedSample : admobRewardedVideoID;
  ads::service().loadRewarded(
      adUnit, CreateAdRequest(),
      [self = Handle<AdsManager>(this)](std::shared_ptr<ads::RewardedAd> ad,
                                        const std::optional<ads::AdError>& error) {
        if (!self || !ad || error) return;
        self->videoAD = std::move(ad);
        registerRewardedEvents(*self->videoAD, self, &AdsManager::LoadVideoAD);
      });
}

void AdsManager::ShowAdmobRewardedVideoAd() {
  if (!adsAllowed()) return;
  if (!ready(videoAD)) {
    LoadVideoAD();
    return;
  }
  // The reward reaches only the garage, through its checked instance: the player earned
  // it whatever has gone meanwhile.
  videoAD->show([](const ads::Reward&) { VehicleSelectionN::grantRewardedVehicle(); });
}

bool AdsManager::CheckIfAdmobRewardedVideoIsReady() {
  if (!adsAllowed() || !videoAD) return false;
  if (videoAD->canShow()) return true;
  LoadVideoAD();
  return false;
}

// --- rewarded interstitial -----------------------------------------------------------------------

void AdsManager::loadAdmobRewardedInterstitial() {
  if (!adsAllowed()) return;
  destroyAd(rewardedInterstitialAD);
  const std::string adUnit =
      ShowTestAds ? ad_ids::kRewardedInterstitialSample : admobRewardedInterstitialID;
  ads::service().loadRewardedInterstitial(
      adUnit, CreateAdRequest(),
      [self = Handle<AdsManager>(this)](std::shared_ptr<ads::RewardedInterstitialAd> ad,
                                        const std::optional<ads::AdError>& error) {
        if (!self || !ad || error) return;
        self->rewardedInterstitialAD = std::move(ad);
        registerRewardedEvents(*self->rewardedInterstitialAD, self,
                               &AdsManager::loadAdmobRewardedInterstitial);
      });
}

void AdsManager::ShowAdmobRewardedInterstitial() {
  if (!adsAllowed()) return;
  if (!ready(rewardedInterstitialAD)) {
    loadAdmobRewardedInterstitial();
    return;
  }
  rewardedInterstitialAD->show(
      [](const ads::Reward&) { VehicleSelectionN::grantRewardedInterstitialVehicle(); });
}

bool AdsManager::checkIfAdmobRewardedInterstitialIsLoaded() {
  return adsAllowed() && ready(rewardedInterstitialAD);
}

// --- either rewarded format ----------------------------------------------------------------------

bool AdsManager::CheckIfAdmobRewardVideoRewardInterIsLoaded() {
  if (!adsAllowed()) return false;
  return ready(videoAD) || checkIfAdmobRewardedInterstitialIsLoaded();
}

void AdsManager::ShowAdmobRewardVideoRewardInter() {
  if (!adsAllowed()) return;
  if (ready(videoAD)) {
    ShowAdmobRewardedVideoAd();
  } else if (checkIfAdmobRewardedInterstitialIsLoaded()) {
    ShowAdmobRewardedInterstitial();
    LoadVideoAD();
  } else {
    LoadVideoAD();
    invoke(&AdsManager::loadAdmobRewardedInterstitial, kRewardedInterstitialRetry);
  }
}

}  // namespace mh
