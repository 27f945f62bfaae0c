// The three one-shot hooks: banner (top adaptive banner, bottom-left hidden), banner1
// (bottom-left rectangle) and banner2 (an interstitial request). Each acts on every
// activation and leaves its banners on screen when its object goes.
#include "game/ads/banner.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/ads/ads_world.h"
#include "game/ads/banner1.h"
#include "game/ads/banner2.h"

namespace mh {
namespace {

using ads::Format;
using ads::Position;
using ads::SizeKind;
using engine::AdCall;

class BannerHooks : public ::testing::Test {
 protected:
  template <class Hook>
  GameObject& hookObject() {
    GameObject& o = world.engine().createObject("Hook");
    o.addComponent<Hook>();
    return o;
  }
  [[nodiscard]] std::vector<std::pair<SizeKind, Position>> onScreen() {
    std::vector<std::pair<SizeKind, Position>> out;
    for (const auto& b : world.network().onScreen().banners)
      out.emplace_back(b.view.size, b.view.position);
    return out;
  }

  test::AdsWorld world;
  AdsManager& ads = world.makeManager([](AdsManager& m) { m.ShowTestAds = true; });
};

TEST_F(BannerHooks, BannerShowsTheFullWidthTopBannerAndHidesTheBottomLeftOnes) {
  ads.showAdMobBannerBottomLeft();
  world.runSeconds(0.2);
  GameObject& hook = hookObject<banner>();
  world.runSeconds(0.2);
  const auto loads = world.calls(AdCall::load, Format::banner);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].size->kind, SizeKind::adaptive);
  EXPECT_EQ(loads[1].size->width, ads::kFullWidth);
  EXPECT_EQ(loads[1].position, Position::top);
  EXPECT_FALSE(ads.bannerViewBottomLeftShowing);

  hook.setActive(false);
  world.runFrames(2);
  EXPECT_EQ(onScreen(),
            (std::vector<std::pair<SizeKind, Position>>{{SizeKind::adaptive, Position::top}}))
      << "the top banner stays after the hook goes";
}

TEST_F(BannerHooks, Banner1ShowsTheBottomLeftRectangleOnEveryActivation) {
  GameObject& hook = hookObject<banner1>();
  world.runSeconds(0.2);
  hook.setActive(false);
  world.runFrames(2);
  EXPECT_EQ(onScreen(), (std::vector<std::pair<SizeKind, Position>>{
                            {SizeKind::mediumRectangle, Position::bottomLeft}}));

  ads.hideAdmobBottomLeftBanner();
  hook.setActive(true);
  world.runFrames(2);
  EXPECT_EQ(world.calls(AdCall::load, Format::banner).size(), 1u);
  EXPECT_EQ(world.calls(AdCall::show, Format::banner).size(), 1u);
  EXPECT_TRUE(ads.bannerViewRectangleBottomLeftShowing);
}

TEST_F(BannerHooks, Banner2RequestsAnInterstitialOnEveryActivation) {
  ads.showAdmobInterstitial();
  world.runSeconds(3);
  GameObject& hook = hookObject<banner2>();
  world.runFrames(1);
  EXPECT_EQ(world.calls(AdCall::show, Format::interstitial).size(), 1u);
  world.network().closeFullScreen();
  world.runSeconds(3);
  hook.setActive(false);
  hook.setActive(true);
  EXPECT_EQ(world.calls(AdCall::show, Format::interstitial).size(), 2u);
}

}  // namespace
}  // namespace mh
