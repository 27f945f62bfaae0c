#pragma once
// The ad service as the game sees it: initialisation, banner views and the loads of the
// full-screen formats. Reach the live one with ads::service(). Loads do not wait for
// initialisation: a request made before it completes goes to the network as it is.
//
// Every callback and event runs on the main thread, in a frame after the call that caused
// it, never inside that call.

#include <memory>
#include <string>

#include "engine/sdk/ad_types.h"
#include "engine/sdk/banner_view.h"
#include "engine/sdk/full_screen_ad.h"

namespace mh::ads {

class AdService {
 public:
  AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;
  virtual ~AdService() = default;

  /// Starts the service; `onComplete` runs once it is ready.
  virtual void initialize(InitializationCallback onComplete) = 0;

  /// A new banner view for the ad unit, of that size, at that position; it loads nothing
  /// until told to.
  [[nodiscard]] virtual std::shared_ptr<BannerView> createBannerView(const std::string& adUnit,
                                                                     AdSize size,
                                                                     Position position) = 0;

  // Full-screen loads: `onLoaded` receives the ad, or the error (no fill, a rejected id).
  virtual void loadInterstitial(const std::string& adUnit, const AdRequest& request,
                                LoadCallback<InterstitialAd> onLoaded) = 0;
  virtual void loadRewarded(const std::string& adUnit, const AdRequest& request,
                            LoadCallback<RewardedAd> onLoaded) = 0;
  virtual void loadRewardedInterstitial(const std::string& adUnit, const AdRequest& request,
                                        LoadCallback<RewardedInterstitialAd> onLoaded) = 0;
  virtual void loadAppOpen(const std::string& adUnit, const AdRequest& request,
                           LoadCallback<AppOpenAd> onLoaded) = 0;
};

/// The live ad service. Calling it when none is installed is a programmer's mistake: it
/// writes an error and aborts.
[[nodiscard]] AdService& service();

}  // namespace mh::ads
