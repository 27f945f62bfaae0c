#pragma once
// Value types of the ad service: ad formats, banner sizes and positions, requests, errors,
// rewards, and plain descriptions of ad objects for tools. The names that the *Name
// functions return are the ones tools and logs use.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace mh::ads {

// --- formats ---------------------------------------------------------------------------------

enum class Format { banner, interstitial, rewarded, rewardedInterstitial, appOpen };
inline constexpr int kFormatCount = 5;

/// "banner", "interstitial", "rewarded", "rewarded_interstitial" or "app_open".
[[nodiscard]] constexpr std::string_view formatName(Format format) noexcept {
  switch (format) {
    case Format::banner:
      return "banner";
    case Format::interstitial:
      return "interstitial";
    case Format::rewarded:
      return "rewarded";
    case Format::rewardedInterstitial:
      return "rewarded_interstitial";
    case Format::appOpen:
      return "app_open";
  }
  return "?";
}

// --- banner positions and sizes --------------------------------------------------------------

/// The seven anchored positions of a banner on the screen.
enum class Position { top, bottom, topLeft, topRight, bottomLeft, bottomRight, center };

/// "top", "bottom", "top_left", "top_right", "bottom_left", "bottom_right" or "center".
[[nodiscard]] constexpr std::string_view positionName(Position position) noexcept {
  switch (position) {
    case Position::top:
      return "top";
    case Position::bottom:
      return "bottom";
    case Position::topLeft:
      return "top_left";
    case Position::topRight:
      return "top_right";
    case Position::bottomLeft:
      return "bottom_left";
    case Position::bottomRight:
      return "bottom_right";
    case Position::center:
      return "center";
  }
  return "?";
}

enum class SizeKind { standard, mediumRectangle, smart, adaptive };

/// "standard", "medium_rectangle", "smart" or "adaptive".
[[nodiscard]] constexpr std::string_view sizeName(SizeKind kind) noexcept {
  switch (kind) {
    case SizeKind::standard:
      return "standard";
    case SizeKind::mediumRectangle:
      return "medium_rectangle";
    case SizeKind::smart:
      return "smart";
    case SizeKind::adaptive:
      return "adaptive";
  }
  return "?";
}

/// A width that stands for the full width of the screen.
inline constexpr int kFullWidth = -1;

/// The size a banner view asks for. Make one with the factories below.
struct AdSize {
  /// 320 x 50 dp.
  [[nodiscard]] static constexpr AdSize standard() noexcept {
    return {SizeKind::standard, 320, 50};
  }
  /// 300 x 250 dp.
  [[nodiscard]] static constexpr AdSize mediumRectangle() noexcept {
    return {SizeKind::mediumRectangle, 300, 250};
  }
  /// The full screen width; the service picks the height for the screen.
  [[nodiscard]] static constexpr AdSize smart() noexcept {
    return {SizeKind::smart, kFullWidth, 0};
  }
  /// The anchored adaptive size for the current screen orientation at `widthDp` (kFullWidth:
  /// the full screen width); the service picks the height when it lays the banner out.
  [[nodiscard]] static constexpr AdSize anchoredAdaptive(int widthDp) noexcept {
    return {SizeKind::adaptive, widthDp, 0};
  }

  friend bool operator==(const AdSize&, const AdSize&) = default;

  SizeKind kind = SizeKind::standard;
  int width = 320;  ///< dp, > 0; kFullWidth: the full screen width
  int height = 50;  ///< dp, > 0; 0: chosen by the service for the screen
};

// --- requests, errors, rewards -----------------------------------------------------------------

/// A request for an ad. A default-constructed one is the default request: no keywords, no
/// extras, which is all the game ever sends.
struct AdRequest {};

enum class AdErrorCode {
  internalError,     ///< the service failed on its own side
  invalidRequest,    ///< the ad-unit id or the banner size was not accepted
  noFill,            ///< the network had no ad to give
  alreadyShown,      ///< the ad was shown before; an ad shows once
  expired,           ///< the ad was loaded too long ago to be shown
  anotherAdShowing,  ///< another full-screen ad is on screen
};

struct AdError {
  AdErrorCode code = AdErrorCode::internalError;
  std::string message;  ///< for the log
};

struct Reward {
  std::string type;  ///< what the player earned, as the network names it
  int amount = 0;    ///< how much of it
};

struct InitializationStatus {
  bool ready = false;  ///< the service can serve ads
};

// --- callbacks -----------------------------------------------------------------------------------
// Every callback and event of the ad service runs on the main thread, in a frame after the
// call that caused it, never inside that call.

using InitializationCallback = std::function<void(const InitializationStatus& status)>;
using RewardCallback = std::function<void(const Reward& reward)>;
/// The result of a full-screen load: the ad, or else the error (exactly one of them is set).
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

// --- descriptions for tools ------------------------------------------------------------------

/// A full-screen ad object as tools show it.
struct AdDescription {
  Format format = Format::interstitial;
  std::string adUnit;
  bool loaded = false;    ///< its load succeeded and it was not destroyed
  bool canShow = false;   ///< what canShow() answers
  bool onScreen = false;  ///< on screen now (until the player closes it)
};

/// A banner view as tools show it.
struct BannerDescription {
  std::string adUnit;
  SizeKind size = SizeKind::standard;
  int width = 320;  ///< dp, as asked for; kFullWidth: the full screen width
  Position position = Position::top;
  bool visible = false;  ///< loaded, neither hidden nor destroyed: on screen now
};

}  // namespace mh::ads

namespace mh {

/// Tools show a full-screen ad as {format, adUnit, loaded, canShow, onScreen}.
template <>
struct ValueOf<ads::AdDescription> {
  static Value of(const ads::AdDescription& ad) {
    return Value::Map{{"format", ads::formatName(ad.format)},
                      {"adUnit", ad.adUnit},
                      {"loaded", ad.loaded},
                      {"canShow", ad.canShow},
                      {"onScreen", ad.onScreen}};
  }
};

/// Tools show a banner view as {adUnit, size, width, position, visible}.
template <>
struct ValueOf<ads::BannerDescription> {
  static Value of(const ads::BannerDescription& banner) {
    return Value::Map{{"adUnit", banner.adUnit},
                      {"size", ads::sizeName(banner.size)},
                      {"width", banner.width},
                      {"position", ads::positionName(banner.position)},
                      {"visible", banner.visible}};
  }
};

}  // namespace mh
