#pragma once
// The simulated ad network and consent service as a player meets them, drawn over the
// whole interface from their state (never from scene objects):
//   banners         test creatives of their laid-out size at their positions; a tap on one
//                   goes no further;
//   full-screen ads a test creative over everything. An interstitial or app-open ad counts
//                   down 5 s before its close button shows; a rewarded or rewarded-
//                   interstitial ad can be closed at once, but earns its reward only when
//                   its 10 s countdown ends, and closing it before then earns nothing;
//   the consent form a modal dialog (consent / do not consent) whenever the consent
//                   service asks for it, answered by the player's choice.
// While a full-screen ad or the form is up it has the screen: every tap and the back key go
// to it, and the game hears nothing of them. Countdowns run in game time. The banners are
// laid out on the window's size in reference px (the ad network's dp).

#include <imgui.h>

#include <optional>
#include <string>

#include "engine/core/internal/engine.h"
#include "engine/sdk/internal/simulated_ad_network.h"
#include "engine/sdk/internal/simulated_consent.h"
#include "frontend/ui_layer.h"
#include "frontend/ui_layout.h"

namespace mh::frontend {

class AdOverlay final : public UiLayer {
 public:
  static constexpr double kCountdown = 5;         ///< s before an ad without a reward can close
  static constexpr double kRewardCountdown = 10;  ///< s a rewarded ad shows to earn its reward

  /// Presents the consent form from now on; all three must outlive the overlay.
  AdOverlay(engine::Engine& engine, engine::SimulatedAdNetwork& ads,
            engine::SimulatedConsent& consent);
  ~AdOverlay() override;
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  /// In the input step, before the pointers: follows the ad on screen (a new one starts its
  /// countdown, a rewarded one whose countdown ended earns its reward) and lays the banners
  /// out on a window of `width` x `height` px.
  void update(float width, float height);

  /// A full-screen ad or the consent form has the screen.
  [[nodiscard]] bool capturing() const;
  /// A full-screen ad is on screen (the game's sound is muted meanwhile).
  [[nodiscard]] bool fullScreenAdOnScreen() const;

  /// A pointer goes down at `at` (window px): whether the overlay took it, and `hit` names
  /// what it pressed ("AdOverlay/Close", "AdOverlay/Banner", "ConsentForm/Consent",
  /// "ConsentForm/DoNotConsent"), or nothing.
  bool press(ImVec2 at, std::optional<std::string>& hit);
  /// The pointer lets go: a part it pressed and is still over acts.
  void release(ImVec2 at);
  /// The back key: closes the full-screen ad when its close button shows.
  void back();

  void draw(const UiFrame& frame) override;

 private:
  enum class Part { none, close, consent, refuse, banner };
  struct Showing {
    ads::Format format = ads::Format::interstitial;
    std::string adUnit;
    double since = 0;           // game time it appeared, s
    bool rewardEarned = false;  // its reward was given
  };

  [[nodiscard]] Part partAt(ImVec2 at) const;
  [[nodiscard]] bool rewarded() const noexcept;
  [[nodiscard]] double secondsLeft() const;  // of the countdown
  [[nodiscard]] bool closable() const;
  void closeAd();
  void drawBanners(const UiFrame& frame) const;
  void drawFullScreen(const UiFrame& frame) const;
  void drawConsent(const UiFrame& frame) const;

  engine::Engine& engine_;
  engine::SimulatedAdNetwork& ads_;
  engine::SimulatedConsent& consent_;
  std::optional<Showing> showing_;
  engine::SimulatedConsent::FormAnswer answer_;  // set while the form is up
  Part pressed_ = Part::none;
  float width_ = 1280, height_ = 720;  // the window at the last update, px
};

}  // namespace mh::frontend
