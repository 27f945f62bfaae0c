#pragma once
// Full-screen ads: interstitial, rewarded, rewarded interstitial and app-open. The game gets
// one from a successful load (ads::service().load*) and may show it once, before it expires
// (interstitial and rewarded formats one hour of game time after loading, app-open four
// hours). Once on screen an ad stays there until the player closes it, even if the game
// destroys it or lets go of it meanwhile; its close is still reported.
//
// Events of one showing, in order: onImpression, the reward (rewarded formats, when the
// player earns it), onClosed. A show that cannot put the ad on screen reports
// onFailedToShow instead. A destroyed ad that is not on screen reports nothing any more.

#include <memory>
#include <type_traits>

#include "engine/sdk/ad_types.h"

namespace mh::ads {

class FullScreenAd {
 public:
  FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd() = default;

  /// Whether the ad can be shown now: not shown before, not expired, not destroyed. (Showing
  /// it while another full-screen ad is on screen still fails, with onFailedToShow.)
  [[nodiscard]] virtual bool canShow() const = 0;
  /// Frees the ad. One that is not on screen can no longer be shown and reports nothing more;
  /// one that is on screen stays there until closed. Calling it again does nothing.
  virtual void destroy() = 0;

  [[nodiscard]] virtual AdDescription describe() const = 0;

  // Events, set by the game (empty: not listened to). Each runs on the main thread.
  std::function<void()> onImpression;                  ///< the ad was counted as seen
  std::function<void()> onClosed;                      ///< the player closed it
  std::function<void(const AdError&)> onFailedToShow;  ///< show() could not put it on screen
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void show() = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  /// `onReward` runs (on the main thread) when the player has earned the reward.
  virtual void show(RewardCallback onReward) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  /// `onReward` runs (on the main thread) when the player has earned the reward.
  virtual void show(RewardCallback onReward) = 0;
};

}  // namespace mh::ads

namespace mh {

/// A full-screen ad the game holds shows itself as its description, none as nothing.
template <class Ad>
requires std::is_base_of_v<ads::FullScreenAd, Ad>
struct ValueOf<std::shared_ptr<Ad>> {
  static Value of(const std::shared_ptr<Ad>& ad) { return ad ? valueOf(ad->describe()) : Value(); }
};

}  // namespace mh
