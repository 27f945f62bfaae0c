// AdsManager: the banner family. One view per kind and position; show operations by kind
// and position, hide operations by position. Each show states its field, kind and position
// in one line; the shared steps live in showBannerOf and showAdmobBanner.
#include <utility>

#include "engine/core/describe.h"
#include "game/ads/ad_unit_ids.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_manager_banner_fields.h"

namespace mh {

namespace {

using BF = AdsManager::BannerField;
using ads::AdSize;
using ads::Position;

/// Custom-width adaptive banners ask for this width, dp.
constexpr int kCustomAdaptiveWidth = 500;

AdSize standard() { return AdSize::standard(); }
AdSize rectangle() { return AdSize::mediumRectangle(); }
AdSize fullAdaptive() { return AdSize::anchoredAdaptive(ads::kFullWidth); }
AdSize customAdaptive() { return AdSize::anchoredAdaptive(kCustomAdaptiveWidth); }
AdSize smart() { return AdSize::smart(); }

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

void AdsManager::showAdMobBannerTop() { showBannerOf(BF::top, standard(), Position::top); }
void AdsManager::showAdMobBannerBottom() { showBannerOf(BF::bottom, standard(), Position::bottom); }
void AdsManager::showAdMobBannerTopLeft() {
  showBannerOf(BF::topLeft, standard(), Position::topLeft);
}
void AdsManager::showAdMobBannerTopRight() {
  showBannerOf(BF::topRight, standard(), Position::topRight);
}
void AdsManager::showAdMobBannerBottomLeft() {
  showBannerOf(BF::bottomLeft, standard(), Position::bottomLeft);
}
void AdsManager::showAdMobBannerBottomRight() {
  showBannerOf(BF::bottomRight, standard(), Position::bottomRight);
}
void AdsManager::showAdMobBannerCenter() { showBannerOf(BF::center, standard(), Position::center); }
void AdsManager::showAdMobRectangleBannerTop() {
  showBannerOf(BF::rectangleTop, rectangle(), Position::top);
}
void AdsManager::showAdMobRectangleBannerBottom() {
  showBannerOf(BF::rectangleBottom, rectangle(), Position::bottom);
}
void AdsManager::showAdMobRectangleBannerTopLeft() {
  showBannerOf(BF::rectangleTopLeft, rectangle(), Position::topLeft);
}
void AdsManager::showAdMobRectangleBannerTopRight() {
  showBannerOf(BF::rectangleTopRight, rectangle(), Position::topRight);
}
void AdsManager::showAdMobRectangleBannerBottomLeft() {
  showBannerOf(BF::rectangleBottomLeft, rectangle(), Position::bottomLeft);
}
void AdsManager::showAdMobRectangleBannerBottomRight() {
  showBannerOf(BF::rectangleBottomRight, rectangle(), Position::bottomRight);
}
void AdsManager::showAdMobRectangleBannerCenter() {
  showBannerOf(BF::rectangleCenter, rectangle(), Position::center);
}
void AdsManager::showAdmobAdpativeBannerTop() {
  showBannerOf(BF::fullAdaptiveTop, fullAdaptive(), Position::top);
}
void AdsManager::showAdmobAdpativeBannerBottom() {
  showBannerOf(BF::fullAdaptiveBottom, fullAdaptive(), Position::bottom);
}
void AdsManager::showAdmobAdpativeBannerCenter() {
  showBannerOf(BF::fullAdaptiveCentre, fullAdaptive(), Position::center);
}
void AdsManager::showAdmobAdpativeBannerTopCustomWidth() {
  showBannerOf(BF::customWidthAdaptiveTop, customAdaptive(), Position::top);
}
void AdsManager::showAdmobAdpativeBannerTopLeftCustomWidth() {
  showBannerOf(BF::customWidthAdaptiveTopLeft, customAdaptive(), Position::topLeft);
}
void AdsManager::showAdmobAdpativeBannerTopRightCustomWidth() {
  showBannerOf(BF::customWidthAdaptiveTopRight, customAdaptive(), Position::topRight);
}
void AdsManager::showAdmobAdpativeBannerBottomLeftCustomWidth() {
  showBannerOf(BF::customWidthAdaptiveBottomLeft, customAdaptive(), Position::bottomLeft);
}
void AdsManager::showAdmobAdpativeBannerBottomRightCustomWidth() {
  showBannerOf(BF::customWidthAdaptiveBottomRight, customAdaptive(), Position::bottomRight);
}
void AdsManager::showAdmobAdpativeBannerBottomCustomWidth() {
  showBannerOf(BF::customWidthAdaptiveBottom, customAdaptive(), Position::bottom);
}
void AdsManager::showAdmobSmartBannerTop() { showBannerOf(BF::smartTop, smart(), Position::top); }
void AdsManager::showAdmobSmartBannerBottom() {
  showBannerOf(BF::smartBottom, smart(), Position::bottom);
}

// --- hide operations: the fields each position covers, in order --------------------------------

void AdsManager::hideAdmobTopBanner() {
  hideBannersOf(
      {BF::top, BF::rectangleTop, BF::fullAdaptiveTop, BF::customWidthAdaptiveTop, BF::smartTop});
}
void AdsManager::hideAdmobBottomBanner() {
  hideBannersOf({BF::bottom, BF::rectangleBottom, BF::fullAdaptiveBottom,
                 BF::customWidthAdaptiveBottom, BF::smartBottom});
}
void AdsManager::hideAdmobTopLeftBanner() {
  hideBannersOf({BF::topLeft, BF::rectangleTopLeft, BF::customWidthAdaptiveTopLeft});
}
void AdsManager::hideAdmobTopRightBanner() {
  hideBannersOf({BF::topRight, BF::rectangleTopRight, BF::customWidthAdaptiveTopRight});
}
void AdsManager::hideAdmobBottomLeftBanner() {
  hideBannersOf({BF::bottomLeft, BF::rectangleBottomLeft, BF::customWidthAdaptiveBottomLeft});
}
void AdsManager::hideAdmobBottomRightBanner() {
  hideBannersOf({BF::bottomRight, BF::rectangleBottomRight, BF::customWidthAdaptiveBottomRight});
}
void AdsManager::hideAdmobCenterBanner() {
  hideBannersOf(
      {BF::center, BF::rectangleCenter, BF::fullAdaptiveCentre, BF::customWidthAdaptiveCentre});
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
