#pragma once
// The one component through which the game uses the ad service. It is created once, by the
// splash scene, survives every scene load, destroys any later copy of itself, and is reached
// by everyone else through `instance`. It starts the ad service (once consent allows it,
// see UmpManager), owns every ad object of the game (26 banner views, five interstitial
// slots, a rewarded interstitial, a rewarded ad and an app-open ad) and offers fire-and-forget
// show and hide operations to scenes, panels and buttons.
//
// The low-memory gate: with StopShowingAdsOnLowEndDevices set, a device with less than
// minRamSize MB of memory gets no ads at all. Gated operations then return at once without
// effect, and gated queries answer false. The hide operations are never gated.
//
// Test mode (ShowTestAds): every load uses the ad service's published sample id of its
// format instead of the configured one. Empty configured ids fall back to sample ids too.
//
// Every ad-service callback holds a handle to the manager and does nothing once it is gone;
// the rewards reach only the garage, through its own checked instance, so an earned reward
// counts whatever has gone meanwhile.
//
// The sources split by concern: ads_manager.cpp (creation, gate, ids, start-up, background
// and return, app-open), ads_manager_banners.cpp, ads_manager_fullscreen.cpp.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/sdk/ad_service.h"

namespace mh {

template <class C>
class Describe;

class AdsManager final : public Component {
 public:
  static void describe(Describe<AdsManager>& d);

  // --- lifecycle ---------------------------------------------------------------------------
  /// Becomes `instance` (or destroys its own object when a live manager exists), reads the
  /// device's memory and marks its object to survive scene loads.
  void onCreate() override;
  /// Background: notes it. Return: (re)schedules DelayInAppOpen after 0.15 s.
  void onAppPause(bool paused) override;

  // --- start-up and app-open ads -----------------------------------------------------------
  /// Gated. Fills empty ad-unit ids with sample ids, starts the ad service and, once it
  /// reports ready, schedules the first loads. Called by UmpManager once consent allows ads.
  void InitializeAdmob();
  /// Gated. Discards any app-open ad and starts loading a new one.
  void LoadAppOpenAd();
  /// Gated. Shows the app-open ad when one is ready (hiding the banners meanwhile), else
  /// starts a new load for a later call.
  void ShowAdmobAppOpenAd();
  /// Scheduled 0.15 s after each return from the background: shows an app-open ad when the
  /// app went to the background, app-open ads are on and no other full-screen ad is up.
  void DelayInAppOpen();

  // --- banners: show by kind and position (gated) --------------------------------------------
  // A banner never loaded, or whose last load failed, is created and loaded with the next
  // banner id; one that has loaded is shown again at once, without a new request.
  void showAdMobBannerTop();
  void showAdMobBannerBottom();
  void showAdMobBannerTopLeft();
  void showAdMobBannerTopRight();
  void showAdMobBannerBottomLeft();
  void showAdMobBannerBottomRight();
  void showAdMobBannerCenter();
  void showAdMobRectangleBannerTop();
  void showAdMobRectangleBannerBottom();
  void showAdMobRectangleBannerTopLeft();
  void showAdMobRectangleBannerTopRight();
  void showAdMobRectangleBannerBottomLeft();
  void showAdMobRectangleBannerBottomRight();
  void showAdMobRectangleBannerCenter();
  void showAdmobAdpativeBannerTop();
  void showAdmobAdpativeBannerBottom();
  void showAdmobAdpativeBannerCenter();
  void showAdmobAdpativeBannerTopCustomWidth();
  void showAdmobAdpativeBannerTopLeftCustomWidth();
  void showAdmobAdpativeBannerTopRightCustomWidth();
  void showAdmobAdpativeBannerBottomLeftCustomWidth();
  void showAdmobAdpativeBannerBottomRightCustomWidth();
  void showAdmobAdpativeBannerBottomCustomWidth();
  void showAdmobSmartBannerTop();
  void showAdmobSmartBannerBottom();

  // --- banners: hide by position (not gated) -------------------------------------------------
  // Each hides every banner kind at its position and clears their showing flags; the views
  // stay loaded for a later show.
  void hideAdmobTopBanner();
  void hideAdmobBottomBanner();
  void hideAdmobTopLeftBanner();
  void hideAdmobTopRightBanner();
  void hideAdmobBottomLeftBanner();
  void hideAdmobBottomRightBanner();
  void hideAdmobCenterBanner();
  /// Every position, so every one of the 26 views.
  void hideAllAdmobBanners();

  // --- interstitials (gated) -------------------------------------------------------------------
  /// Shows the lowest-numbered ready slot, if any, and reloads all five slots over the next
  /// 0.5 to 2.5 s either way.
  void showAdmobInterstitial();
  /// Slot k's load: destroys what the slot holds and requests a new ad (run by name).
  void loadAdMobInterstital0();
  void loadAdMobInterstital1();
  void loadAdMobInterstital2();
  void loadAdMobInterstital3();
  void loadAdMobInterstital4();

  // --- rewarded ad and rewarded interstitial (gated) -----------------------------------------
  /// Shows the rewarded ad when ready; its reward unlocks the vehicle shown in the garage.
  /// Not ready: starts a load and grants nothing.
  void ShowAdmobRewardedVideoAd();
  /// Ready: true. Empty: false, no load. Loaded but not showable: starts a load, false.
  [[nodiscard]] bool CheckIfAdmobRewardedVideoIsReady();
  /// Shows the rewarded interstitial when ready (its reward refreshes the garage); not
  /// ready: starts a load.
  void ShowAdmobRewardedInterstitial();
  /// Whether the rewarded interstitial can be shown now; never starts a load.
  [[nodiscard]] bool checkIfAdmobRewardedInterstitialIsLoaded();
  /// The rewarded ad when ready, else the rewarded interstitial, else loads both.
  void ShowAdmobRewardVideoRewardInter();
  /// Whether either rewarded format is ready.
  [[nodiscard]] bool CheckIfAdmobRewardVideoRewardInterIsLoaded();
  /// Destroys any rewarded ad and loads a new one (also run by name).
  void LoadVideoAD();
  /// Destroys any rewarded interstitial and loads a new one (also run by name).
  void loadAdmobRewardedInterstitial();

  // --- tools -------------------------------------------------------------------------------
  /// The gate is open: ad operations act.
  [[nodiscard]] bool adsAllowed() const noexcept;

  /// The 26 banner view fields, in declaration order (listed in ads_manager_banner_fields.h).
  enum class BannerField : int;

  // --- the live manager ----------------------------------------------------------------------
  inline static Handle<AdsManager> instance;

  // --- data (designer values come with the scene; flags start false, references empty) ------
  // One banner view per kind and position; empty until the first show of its kind there.
  std::shared_ptr<ads::BannerView> bannerViewTop;
  std::shared_ptr<ads::BannerView> bannerViewBottom;
  std::shared_ptr<ads::BannerView> bannerViewTopLeft;
  std::shared_ptr<ads::BannerView> bannerViewTopRight;
  std::shared_ptr<ads::BannerView> bannerViewBottomLeft;
  std::shared_ptr<ads::BannerView> bannerViewBottomRight;
  std::shared_ptr<ads::BannerView> bannerViewCenter;
  std::shared_ptr<ads::BannerView> bannerViewRectangleTop;
  std::shared_ptr<ads::BannerView> bannerViewRectangleBottom;
  std::shared_ptr<ads::BannerView> bannerViewRectangleTopLeft;
  std::shared_ptr<ads::BannerView> bannerViewRectangleTopRight;
  std::shared_ptr<ads::BannerView> bannerViewRectangleBottomLeft;
  std::shared_ptr<ads::BannerView> bannerViewRectangleBottomRight;
  std::shared_ptr<ads::BannerView> bannerViewRectangleCenter;
  std::shared_ptr<ads::BannerView> bannerViewFullAdaptiveCentre;
  std::shared_ptr<ads::BannerView> bannerViewFullAdaptiveTop;
  std::shared_ptr<ads::BannerView> bannerViewFullAdaptiveBottom;
  std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveCentre;  // no show fills it
  std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveTop;
  std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveTopLeft;
  std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveTopRight;
  std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveBottom;
  std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveBottomLeft;
  std::shared_ptr<ads::BannerView> bannerViewCustomWidthAdaptiveBottomRight;
  std::shared_ptr<ads::BannerView> bannerViewSmartTop;
  std::shared_ptr<ads::BannerView> bannerViewSmartBottom;

  // The view's last load succeeded (a hide leaves it set).
  bool bannerViewTopLoaded = false;
  bool bannerViewBottomLoaded = false;
  bool bannerViewTopLeftLoaded = false;
  bool bannerViewTopRightLoaded = false;
  bool bannerViewBottomLeftLoaded = false;
  bool bannerViewBottomRightLoaded = false;
  bool bannerViewCenterLoaded = false;
  bool bannerViewRectangleTopLoaded = false;
  bool bannerViewRectangleBottomLoaded = false;
  bool bannerViewRectangleTopLeftLoaded = false;
  bool bannerViewRectangleTopRightLoaded = false;
  bool bannerViewRectangleBottomLeftLoaded = false;
  bool bannerViewRectangleBottomRightLoaded = false;
  bool bannerViewRectangleCenterLoaded = false;
  bool bannerViewFullAdaptiveCentreLoaded = false;
  bool bannerViewFullAdaptiveTopLoaded = false;
  bool bannerViewFullAdaptiveBottomLoaded = false;
  bool bannerViewCustomWidthAdaptiveCentreLoaded = false;
  bool bannerViewCustomWidthAdaptiveTopLoaded = false;
  bool bannerViewCustomWidthAdaptiveTopLeftLoaded = false;
  bool bannerViewCustomWidthAdaptiveTopRightLoaded = false;
  bool bannerViewCustomWidthAdaptiveBottomLoaded = false;
  bool bannerViewCustomWidthAdaptiveBottomLeftLoaded = false;
  bool bannerViewCustomWidthAdaptiveBottomRightLoaded = false;
  bool bannerViewSmartTopLoaded = false;
  bool bannerViewSmartBottomLoaded = false;

  // The view is meant to be on screen (set on load and re-show, cleared by failure and hide).
  bool bannerViewTopShowing = false;
  bool bannerViewBottomShowing = false;
  bool bannerViewTopLeftShowing = false;
  bool bannerViewTopRightShowing = false;
  bool bannerViewBottomLeftShowing = false;
  bool bannerViewBottomRightShowing = false;
  bool bannerViewCenterShowing = false;
  bool bannerViewRectangleTopShowing = false;
  bool bannerViewRectangleBottomShowing = false;
  bool bannerViewRectangleTopLeftShowing = false;
  bool bannerViewRectangleTopRightShowing = false;
  bool bannerViewRectangleBottomLeftShowing = false;
  bool bannerViewRectangleBottomRightShowing = false;
  bool bannerViewRectangleCenterShowing = false;
  bool bannerViewFullAdaptiveCentreShowing = false;
  bool bannerViewFullAdaptiveTopShowing = false;
  bool bannerViewFullAdaptiveBottomShowing = false;
  bool bannerViewCustomWidthAdaptiveCentreShowing = false;
  bool bannerViewCustomWidthAdaptiveTopShowing = false;
  bool bannerViewCustomWidthAdaptiveTopLeftShowing = false;
  bool bannerViewCustomWidthAdaptiveTopRightShowing = false;
  bool bannerViewCustomWidthAdaptiveBottomShowing = false;
  bool bannerViewCustomWidthAdaptiveBottomLeftShowing = false;
  bool bannerViewCustomWidthAdaptiveBottomRightShowing = false;
  bool bannerViewSmartTopShowing = false;
  bool bannerViewSmartBottomShowing = false;

  std::shared_ptr<ads::InterstitialAd> interstitialAd0;  // interstitial slot 0
  std::shared_ptr<ads::InterstitialAd> interstitialAd1;  // slot 1
  std::shared_ptr<ads::InterstitialAd> interstitialAd2;  // slot 2
  std::shared_ptr<ads::InterstitialAd> interstitialAd3;  // slot 3
  std::shared_ptr<ads::InterstitialAd> interstitialAd4;  // slot 4
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAD;
  std::shared_ptr<ads::RewardedAd> videoAD;       // the rewarded ad
  std::shared_ptr<ads::AppOpenAd> thisAppOpenAd;  // the loaded app-open ad

  std::string screenOrientation = "landscape_left";  // designer; no operation reads it
  bool showAppOpenAd = false;                        // app-open ads at start-up and on return
  bool StopShowingAdsOnLowEndDevices = false;        // enables the low-memory gate
  std::vector<std::string> admobBannerIds;           // banner ad-unit ids, used in turn
  std::vector<std::string> admobInterstitialIds;     // entry k: the id of interstitial slot k
  std::string admobRewardedInterstitialID;           // the rewarded interstitial's ad-unit id
  std::string admobRewardedVideoID;                  // the rewarded ad's ad-unit id
  std::string appOpenAdID;                           // the app-open ad's ad-unit id
  bool ShowTestAds = false;                          // test mode: every load uses the sample id
  int minRamSize = 2048;                             // MB; below it the gate may shut
  bool isAdAlreadyShowing = false;  // an interstitial or rewarded ad is up (impression..close)
  float deviceRam = 0;              // MB, the device's memory, read on creation
  bool wentToBackground = false;    // set on going to the background; a full-screen close clears
  int bannerInc = 0;                // index of the next entry of admobBannerIds to use
  bool isShowingAppOpenAd = false;  // the app-open ad is up (impression..close or failure)

 private:
  // handler lists of the banner and full-screen families, kept beside their code
  static void describeBanners(Describe<AdsManager>& d);
  static void describeFullScreen(Describe<AdsManager>& d);
  // start-up
  void checkForAdIds();
  void OnInitializationComp();
  [[nodiscard]] static ads::AdRequest CreateAdRequest();
  // app-open
  void HideBannersForAppOpenAd();
  void ShowBannersForAppOpenAd();
  void onAppOpenLoaded(std::shared_ptr<ads::AppOpenAd> ad);
  // banners
  void showBannerOf(BannerField field, ads::AdSize size, ads::Position position);
  void hideBannersOf(std::initializer_list<BannerField> fields);
  [[nodiscard]] std::shared_ptr<ads::BannerView> showAdmobBanner(
      const std::shared_ptr<ads::BannerView>& view, ads::AdSize size, ads::Position position);
  [[nodiscard]] std::string nextBannerId();
  void changeBannerBools(const ads::BannerView* view, bool state);
  // interstitials
  void tryToLoadAllInterstitials();
  void loadAdMobInterstitalSlot(int slot);
  void loadInterstitialAdCustom(int slot, const std::string& adUnit);
  void RegisterInterEvents(int slot);
  // The show of slot k: shows it when it holds an ad that can be shown now, then reloads
  // every slot; answers whether it showed.
  [[nodiscard]] bool showAdmobInter0();
  [[nodiscard]] bool showAdmobInter1();
  [[nodiscard]] bool showAdmobInter2();
  [[nodiscard]] bool showAdmobInter3();
  [[nodiscard]] bool showAdmobInter4();
  [[nodiscard]] bool showInterstitialSlot(int slot);
};

}  // namespace mh
