#pragma once
// The manager's 26 banner view fields as a table, so that the banner family, the app-open
// hiding and the tools walk them in one loop. Internal to src/ads.

#include <array>
#include <cstddef>
#include <memory>

#include "game/ads/ads_manager.h"

namespace mh {

enum class AdsManager::BannerField : int {
  top,
  bottom,
  topLeft,
  topRight,
  bottomLeft,
  bottomRight,
  center,
  rectangleTop,
  rectangleBottom,
  rectangleTopLeft,
  rectangleTopRight,
  rectangleBottomLeft,
  rectangleBottomRight,
  rectangleCenter,
  fullAdaptiveCentre,
  fullAdaptiveTop,
  fullAdaptiveBottom,
  customWidthAdaptiveCentre,
  customWidthAdaptiveTop,
  customWidthAdaptiveTopLeft,
  customWidthAdaptiveTopRight,
  customWidthAdaptiveBottom,
  customWidthAdaptiveBottomLeft,
  customWidthAdaptiveBottomRight,
  smartTop,
  smartBottom,
};

/// One banner view field with its loaded and showing flags.
struct BannerFieldInfo {
  const char* name;
  std::shared_ptr<ads::BannerView> AdsManager::*view;
  bool AdsManager::*loaded;
  bool AdsManager::*showing;
};

// The three member names of a field always come from the one view name.
#define MH_BANNER_FIELD(view)                                                       \
  BannerFieldInfo {                                                                 \
#view, &AdsManager::view, &AdsManager::view##Loaded, &AdsManager::view##Showing \
  }

/// Indexed by BannerField, in the declaration order of the fields.
inline constexpr std::array<BannerFieldInfo, 26> kBannerFields = {{
    MH_BANNER_FIELD(bannerViewTop),
    MH_BANNER_FIELD(bannerViewBottom),
    MH_BANNER_FIELD(bannerViewTopLeft),
    MH_BANNER_FIELD(bannerViewTopRight),
    MH_BANNER_FIELD(bannerViewBottomLeft),
    MH_BANNER_FIELD(bannerViewBottomRight),
    MH_BANNER_FIELD(bannerViewCenter),
    MH_BANNER_FIELD(bannerViewRectangleTop),
    MH_BANNER_FIELD(bannerViewRectangleBottom),
    MH_BANNER_FIELD(bannerViewRectangleTopLeft),
    MH_BANNER_FIELD(bannerViewRectangleTopRight),
    MH_BANNER_FIELD(bannerViewRectangleBottomLeft),
    MH_BANNER_FIELD(bannerViewRectangleBottomRight),
    MH_BANNER_FIELD(bannerViewRectangleCenter),
    MH_BANNER_FIELD(bannerViewFullAdaptiveCentre),
    MH_BANNER_FIELD(bannerViewFullAdaptiveTop),
    MH_BANNER_FIELD(bannerViewFullAdaptiveBottom),
    MH_BANNER_FIELD(bannerViewCustomWidthAdaptiveCentre),
    MH_BANNER_FIELD(bannerViewCustomWidthAdaptiveTop),
    MH_BANNER_FIELD(bannerViewCustomWidthAdaptiveTopLeft),
    MH_BANNER_FIELD(bannerViewCustomWidthAdaptiveTopRight),
    MH_BANNER_FIELD(bannerViewCustomWidthAdaptiveBottom),
    MH_BANNER_FIELD(bannerViewCustomWidthAdaptiveBottomLeft),
    MH_BANNER_FIELD(bannerViewCustomWidthAdaptiveBottomRight),
    MH_BANNER_FIELD(bannerViewSmartTop),
    MH_BANNER_FIELD(bannerViewSmartBottom),
}};

#undef MH_BANNER_FIELD

[[nodiscard]] constexpr const BannerFieldInfo& bannerField(AdsManager::BannerField field) noexcept {
  return kBannerFields[static_cast<std::size_t>(field)];
}

}  // namespace mh
