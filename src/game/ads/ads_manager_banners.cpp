// AdsManager: the banner family. One view per kind and position; show operations by kind
// and position, hide operations by position. Each show states its field, kind and position
// in one line; the shared steps live in showBannerOf and showAdmobBanner.
#include <utility>

#include "game/ads/ad_unit_ids.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_manager_banner_fields.h"
#include "engine/core/describe.h"

namespace mh {

namespace {

using BF = AdsManager::BannerField;
using ads::AdSize;
using ads::Position;

/// Custom-width adaptive banners ask for this width, dp.
constexpr int kCustomAdaptiveWidth = 500;

AdSize standard() {
  return AdSize::standard();
}
AdSize rectangle() {
  return AdSize::mediumRectangle();
}
AdSize fullAdaptive() {
  return AdSize::anchoredAdaptive(ads::kFullWidth);
}
AdSize customAdaptive() {
  return AdSize::anchoredAdaptive(kCustomAdaptiveWidth);
}
AdSize smart() {
  return AdSize::smart();
}

}  // namespace

void AdsManager::describeBanners(Describe<AdsManager>& d) {
  d.handler("showAdMobBannerTop", &AdsManager::showAdMobBannerTop)
      .handler("showAdMobBannerBottom", &AdsManager::showAdMobBannerBottom)
      .handler("showAdMobBannerTopLeft", &AdsManager::showAdMobBannerTopLeft)
      .handler("showAdMobBannerTopRight", &AdsManager::showAdMobBannerTopRight)
      .handler("showAdMobBannerBottomLeft", &AdsManager::showAdMobBannerBottomLeft)
      .handler("showAdMobBannerBottomRight", &AdsManager::showAdMobBannerBottomRight)
      .handler("showAdMobBannerCenter", &AdsManager::showAdMobBannerCenter)
      .handler("showAdMobRectangleBannerTop", &AdsManager::showAdMobRectangleBannerTop)
      .handler("showAdMobRectangleBannerBottom", &AdsManager::showAdMobRectangleBannerBottom)
      .handler("showAdMobRectangleBannerTopLeft", &AdsManager::showAdMobRectangleBannerTopLeft)
      .handler("showAdMobRectangleBannerTopRight", &AdsManager::showAdMobRectangleBannerTopRight)
      .handler("showAdMobRectangleBannerBottomLeft",
               &AdsManager::showAdMobRectangleBannerBottomLeft)
      .handler("showAdMobRectangleBannerBottomRight",
               &AdsManager::showAdMobRectangleBannerBottomRight)
      .handler("showAdMobRectangleBannerCenter", &AdsManager::showAdMobRectangleBannerCenter)
      .handler("showAdmobAdpativeBannerTop", &AdsManager::showAdmobAdpativeBannerTop)
      .handler("showAdmobAdpativeBannerBottom", &AdsManager::showAdmobAdpativeBannerBottom)
      .handler("showAdmobAdpativeBannerCenter", &AdsManager::showAdmobAdpativeBannerCenter)
      .handler("showAdmobAdpativeBannerTopCustomWidth",
               &AdsManager::showAdmobAdpativeBannerTopCustomWidth)
      .handler("showAdmobAdpativeBannerTopLeftCustomWidth",
               &AdsManager::showAdmobAdpativeBannerTopLeftCustomWidth)
      .handler("showAdmobAdpativeBannerTopRightCustomWidth",
               &AdsManager::showAdmobAdpativeBannerTopRightCustomWidth)
      .handler("showAdmobAdpativeBannerBottomLeftCustomWidth",
               &AdsManager::showAdmobAdpativeBannerBottomLeftCustomWidth)
      .handler("showAdmobAdpativeBannerBottomRightCustomWidth",
               &AdsManager::showAdmobAdpativeBannerBottomRightCustomWidth)
      .handler("showAdmobAdpativeBannerBottomCustomWidth",
               &AdsManager::showAdmobAdpativeBannerBottomCustomWidth)
      .handler("showAdmobSmartBannerTop", &AdsManager::showAdmobSmartBannerTop)
      .handler("showAdmobSmartBannerBottom", &AdsManager::showAdmobSmartBannerBottom);
  d.handler("hideAdmobTopBanner", &AdsManager::hideAdmobTopBanner)
      .handler("hideAdmobBottomBanner", &AdsManager::hideAdmobBottomBanner)
      .handler("hideAdmobTopLeftBanner", &AdsManager::hideAdmobTopLeftBanner)
      .handler("hideAdmobTopRightBanner", &AdsManager::hideAdmobTopRightBanner)
      .handler("hideAdmobBottomLeftBanner", &AdsManager::hideAdmobBottomLeftBanner)
      .handler("hideAdmobBottomRightBanner", &AdsManager::hideAdmobBottomRightBanner)
      .handler("hideAdmobCenterBanner", &AdsManager::hideAdmobCenterBanner)
      .handler("hideAllAdmobBanners", &AdsManager::hideAllAdmobBanners);
}

// --- show operations: field, kind, position ----------------------------------------------------

void AdsManager::showAdMobBannerTop() {
  showBannerOf(BF::Top, standard(), Position::top);
}
void AdsManager::showAdMobBannerBottom() {
  showBannerOf(BF::Bottom, standard(), Position::bottom);
}
void AdsManager::showAdMobBannerTopLeft() {
  showBannerOf(BF::TopLeft, standard(), Position::topLeft);
}
void AdsManager::showAdMobBannerTopRight() {
  showBannerOf(BF::TopRight, standard(), Position::topRight);
}
void AdsManager::showAdMobBannerBottomLeft() {
  showBannerOf(BF::BottomLeft, standard(), Position::bottomLeft);
}
void AdsManager::showAdMobBannerBottomRight() {
  showBannerOf(BF::BottomRight, standard(), Position::bottomRight);
}
void AdsManager::showAdMobBannerCenter() {
  showBannerOf(BF::Center, standard(), Position::center);
}
void AdsManager::showAdMobRectangleBannerTop() {
  showBannerOf(BF::RectangleTop, rectangle(), Position::top);
}
void AdsManager::showAdMobRectangleBannerBottom() {
  showBannerOf(BF::RectangleBottom, rectangle(), Position::bottom);
}
void AdsManager::showAdMobRectangleBannerTopLeft() {
  showBannerOf(BF::RectangleTopLeft, rectangle(), Position::topLeft);
}
void AdsManager::showAdMobRectangleBannerTopRight() {
  showBannerOf(BF::RectangleTopRight, rectangle(), Position::topRight);
}
void AdsManager::showAdMobRectangleBannerBottomLeft() {
  showBannerOf(BF::RectangleBottomLeft, rectangle(), Position::bottomLeft);
}
void AdsManager::showAdMobRectangleBannerBottomRight() {
  showBannerOf(BF::RectangleBottomRight, rectangle(), Position::bottomRight);
}
void AdsManager::showAdMobRectangleBannerCenter() {
  showBannerOf(BF::RectangleCenter, rectangle(), Position::center);
}
void AdsManager::showAdmobAdpativeBannerTop() {
  showBannerOf(BF::FullAdaptiveTop, fullAdaptive(), Position::top);
}
void AdsManager::showAdmobAdpativeBannerBottom() {
  showBannerOf(BF::FullAdaptiveBottom, fullAdaptive(), Position::bottom);
}
void AdsManager::showAdmobAdpativeBannerCenter() {
  showBannerOf(BF::FullAdaptiveCentre, fullAdaptive(), Position::center);
}
void AdsManager::showAdmobAdpativeBannerTopCustomWidth() {
  showBannerOf(BF::CustomWidthAdaptiveTop, customAdaptive(), Position::top);
}
void AdsManager::showAdmobAdpativeBannerTopLeftCustomWidth() {
  showBannerOf(BF::CustomWidthAdaptiveTopLeft, customAdaptive(), Position::topLeft);
}
void AdsManager::showAdmobAdpativeBannerTopRightCustomWidth() {
  showBannerOf(BF::CustomWidthAdaptiveTopRight, customAdaptive(), Position::topRight);
}
void AdsManager::showAdmobAdpativeBannerBottomLeftCustomWidth() {
  showBannerOf(BF::CustomWidthAdaptiveBottomLeft, customAdaptive(), Position::bottomLeft);
}
void AdsManager::showAdmobAdpativeBannerBottomRightCustomWidth() {
  showBannerOf(BF::CustomWidthAdaptiveBottomRight, customAdaptive(), Position::bottomRight);
}
void AdsManager::showAdmobAdpativeBannerBottomCustomWidth() {
  showBannerOf(BF::CustomWidthAdaptiveBottom, customAdaptive(), Position::bottom);
}
void AdsManager::showAdmobSmartBannerTop() {
  showBannerOf(BF::SmartTop, smart(), Position::top);
}
void AdsManager::showAdmobSmartBannerBottom() {
  showBannerOf(BF::SmartBottom, smart(), Position::bottom);
}

// --- hide operations: the fields each position covers, in order --------------------------------

void AdsManager::hideAdmobTopBanner() {
  hideBannersOf(
      {BF::Top, BF::RectangleTop, BF::FullAdaptiveTop, BF::CustomWidthAdaptiveTop, BF::SmartTop});
}
void AdsManager::hideAdmobBottomBanner() {
  hideBannersOf({BF::Bottom, BF::RectangleBottom, BF::FullAdaptiveBottom,
                 BF::CustomWidthAdaptiveBottom, BF::SmartBottom});
}
void AdsManager::hideAdmobTopLeftBanner() {
  hideBannersOf({BF::TopLeft, BF::RectangleTopLeft, BF::CustomWidthAdaptiveTopLeft});
}
void AdsManager::hideAdmobTopRightBanner() {
  hideBannersOf({BF::TopRight, BF::RectangleTopRight, BF::CustomWidthAdaptiveTopRight});
}
void AdsManager::hideAdmobBottomLeftBanner() {
  hideBannersOf({BF::BottomLeft, BF::RectangleBottomLeft, BF::CustomWidthAdaptiveBottomLeft});
}
void AdsManager::hideAdmobBottomRightBanner() {
  hideBannersOf({BF::BottomRight, BF::RectangleBottomRight, BF::CustomWidthAdaptiveBottomRight});
}
void AdsManager::hideAdmobCenterBanner() {
  hideBannersOf(
      {BF::Center, BF::RectangleCenter, BF::FullAdaptiveCentre, BF::CustomWidthAdaptiveCentre});
}
void AdsManager::hideAllAdmobBanners() {
  hideAdmobTopBanner();
  hideAdmobBottomBanner();
  hideAdmobBottomLeftBanner();
  hideAdmobBottomRightBanner();
  hideAdmobCenterBanner();
  hideAdmobTopLeftBanner();
  hideAdmobTopRightBanner();
}

// --- the shared steps --------------------------------------------------------------------------

void AdsManager::showBannerOf(BannerField field, AdSize size, Position position) {
  if (!adsAllowed()) return;
  const BannerFieldInfo& f = bannerField(field);
  std::shared_ptr<ads::BannerView>& view = this->*f.view;
  if (!(this->*f.loaded)) {
    view = showAdmobBanner(view, size, position);
    return;
  }
  if (view) {
    view->show();
    this->*f.showing = true;
  }
}

std::shared_ptr<ads::BannerView> AdsManager::showAdmobBanner(
    const std::shared_ptr<ads::BannerView>& view, AdSize size, Position position) {
  if (view) view->destroy();
  std::shared_ptr<ads::BannerView> created =
      ads::service().createBannerView(nextBannerId(), size, position);
  created->load(CreateAdRequest());
  // The events name their view weakly: a view that owned a reference to itself would never
  // be freed.
  const Handle<AdsManager> self(this);
  const std::weak_ptr<ads::BannerView> weak = created;
  created->onLoaded = [self, weak] {
    if (self) self->changeBannerBools(weak.lock().get(), true);
  };
  created->onLoadFailed = [self, weak](const ads::AdError&) {
    if (self) self->changeBannerBools(weak.lock().get(), false);
  };
  return created;
}

std::string AdsManager::nextBannerId() {
  if (ShowTestAds) return ad_ids::kBannerSample;
  const int count = static_cast<int>(admobBannerIds.size());
  // A bannerInc outside the list (a designer value) takes its turn with the sample id.
  const bool configured = bannerInc >= 0 && bannerInc < count &&
                          !admobBannerIds[static_cast<std::size_t>(bannerInc)].empty();
  std::string id =
      configured ? admobBannerIds[static_cast<std::size_t>(bannerInc)] : ad_ids::kBannerSample;
  ++bannerInc;
  if (bannerInc >= count) bannerInc = 0;
  return id;
}

void AdsManager::changeBannerBools(const ads::BannerView* view, bool state) {
  if (!view) return;
  for (const BannerFieldInfo& f : kBannerFields) {
    if ((this->*f.view).get() != view) continue;
    this->*f.loaded = state;
    this->*f.showing = state;
    return;
  }
}

void AdsManager::hideBannersOf(std::initializer_list<BannerField> fields) {
  for (BannerField field : fields) {
    const BannerFieldInfo& f = bannerField(field);
    if (this->*f.view) (this->*f.view)->hide();
    this->*f.showing = false;
  }
}

}  // namespace mh
