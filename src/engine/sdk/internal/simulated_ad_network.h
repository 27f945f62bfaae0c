#pragma once
// The simulated ad network behind ads::service(). It behaves as a real network does where
// the game can tell: loads take `latency` game seconds and succeed for the formats in the
// fill; a full-screen ad shows once and expires (interstitial and rewarded formats after an
// hour of game time, app-open after four hours); destroying an ad that is loading or loaded
// cancels it, while one on screen stays until the player closes it and its close is still
// reported. Every result and event reaches the game through the main-thread queue: results
// that fall due are posted from frameStart, events of a call are posted by the call, so each
// runs in a later frame than the call that caused it.
//
// Tests, the automation driver and the desktop front-end drive it: they set fill and
// latency, read the record of every call the game made, see what is on screen, close the
// full-screen ad and earn rewards as the player would.

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/internal/engine_system.h"
#include "engine/sdk/ad_service.h"

namespace mh::engine {

class Engine;

/// The formats whose loads succeed.
class AdsFill {
 public:
  [[nodiscard]] static AdsFill all() noexcept;
  [[nodiscard]] static AdsFill none() noexcept { return {}; }

  void set(ads::Format format, bool fills) noexcept { formats_.set(index(format), fills); }
  [[nodiscard]] bool fills(ads::Format format) const noexcept {
    return formats_.test(index(format));
  }
  friend bool operator==(const AdsFill&, const AdsFill&) = default;

 private:
  static std::size_t index(ads::Format f) noexcept { return static_cast<std::size_t>(f); }
  std::bitset<ads::kFormatCount> formats_;
};

enum class AdCall { initialize, load, show, hide, destroy };
/// "initialize", "load", "show", "hide" or "destroy".
[[nodiscard]] std::string_view callName(AdCall call) noexcept;

/// One call the game made on the ad service. Creating a banner view and loading it is one
/// `load`; readiness queries are not calls.
struct RecordedAdCall {
  AdCall call = AdCall::load;
  std::optional<ads::Format> format;      ///< empty for initialize
  std::string adUnit;                     ///< empty for initialize
  std::optional<ads::AdSize> size;        ///< banners only (kind and width as asked)
  std::optional<ads::Position> position;  ///< banners only
  double time = 0;                        ///< game time of the call, s
};

/// Which recorded calls to answer; an empty criterion matches every call.
struct AdCallFilter {
  double since = 0;                   ///< game time, s: calls at or after it
  std::optional<AdCall> call;         ///< only this call
  std::optional<ads::Format> format;  ///< only this format
};

/// A banner as the simulated screen shows it.
struct ShownBanner {
  ads::BannerDescription view;  ///< as the view describes itself (visible)
  int widthDp = 0;              ///< laid out on the screen, dp
  int heightDp = 0;             ///< laid out on the screen, dp
};

struct OnScreenAds {
  struct FullScreen {
    ads::Format format = ads::Format::interstitial;
    std::string adUnit;
  };
  std::optional<FullScreen> fullScreen;  ///< the full-screen ad on screen, if any
  std::vector<ShownBanner> banners;      ///< visible banners, oldest view first
};

class SimulatedAdNetwork final : public ads::AdService, public EngineSystem {
 public:
  /// Registers with the engine, which it must not outlive.
  explicit SimulatedAdNetwork(Engine& engine);
  /// Unregisters; results and events still queued are dropped, ads the game holds go inert.
  ~SimulatedAdNetwork() override;

  /// Makes ads::service() answer this network (until another is made current or it dies).
  void makeCurrent() noexcept;

  // --- settings: each applies from the next load on -------------------------------------------
  void setFill(AdsFill fill) noexcept;
  [[nodiscard]] AdsFill fill() const noexcept;
  /// Game seconds from a load to its result, finite and >= 0 (default 0.1); anything else
  /// is logged and changes nothing (false).
  bool setLatency(double seconds);
  [[nodiscard]] double latency() const noexcept;
  /// The message of the no-fill error that failed loads report.
  void setFailureMessage(std::string message);
  /// The screen the banners are laid out on, dp (default the 1280 x 720 reference screen);
  /// sizes below 1 are logged and change nothing (false).
  bool setScreenSize(int widthDp, int heightDp);

  // --- what the game did --------------------------------------------------------------------
  [[nodiscard]] std::vector<RecordedAdCall> calls(const AdCallFilter& filter = {}) const;

  // --- what is on screen, and the player's part ---------------------------------------------
  [[nodiscard]] OnScreenAds onScreen() const;
  /// The player closes the full-screen ad on screen, whatever its format; false (logged)
  /// when there is none.
  bool closeFullScreen();
  /// The player earns the reward of the rewarded or rewarded-interstitial ad on screen;
  /// false (logged) when there is none or its reward was already earned.
  bool earnReward();
  /// The laid-out size of a banner of that size on the current screen, dp.
  [[nodiscard]] std::pair<int, int> layoutSize(ads::AdSize size) const noexcept;

  // --- ads::AdService -------------------------------------------------------------------------
  void initialize(ads::InitializationCallback onComplete) override;
  [[nodiscard]] std::shared_ptr<ads::BannerView> createBannerView(const std::string& adUnit,
                                                                  ads::AdSize size,
                                                                  ads::Position position) override;
  void loadInterstitial(const std::string& adUnit, const ads::AdRequest& request,
                        ads::LoadCallback<ads::InterstitialAd> onLoaded) override;
  void loadRewarded(const std::string& adUnit, const ads::AdRequest& request,
                    ads::LoadCallback<ads::RewardedAd> onLoaded) override;
  void loadRewardedInterstitial(const std::string& adUnit, const ads::AdRequest& request,
                                ads::LoadCallback<ads::RewardedInterstitialAd> onLoaded) override;
  void loadAppOpen(const std::string& adUnit, const ads::AdRequest& request,
                   ads::LoadCallback<ads::AppOpenAd> onLoaded) override;

  // --- EngineSystem ---------------------------------------------------------------------------
  /// Posts the load results that have fallen due, in the order they fall due.
  void frameStart() override;

  /// Shared with the ad objects the network hands out, which hold it weakly so that they
  /// outlive the network harmlessly.
  struct State;

 private:
  Engine& engine_;
  std::shared_ptr<State> state_;
};

}  // namespace mh::engine
