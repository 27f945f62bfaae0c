// Banners: every show creates its own view of its kind at its position, flags follow the
// view's events, a loaded view comes back without a new request, hides cover their
// position, and the configured ids are used in turn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_manager_banner_fields.h"
#include "game/ads/ads_world.h"

namespace mh {
namespace {

using ads::Position;
using ads::SizeKind;
using engine::AdCall;
using engine::AdsFill;

// Drives an AdsManager inside a simulated AdsWorld and compares its banner fields with the calls
// that reach the world's network. Tables of handler names and field names feed the tests: shows
// and hides run by name through the registry, and kBannerFields gives pointers to each field's
// view, loaded flag and showing flag. A request is recorded as soon as a show runs, but the flags
// change only when the test lets world time pass, so the order of showing, checking and running
// the world matters throughout.
constexpr const char* kBannerSample = "ca-app-pub-3940256099942544/6300978111";

/// Runs a handler by name, as a scene button would.
void call(AdsManager& ads, const std::string& handler) {
  // The ASSERTs here leave only this helper, not the test that called it: after a misspelt name
  // the test fails but goes on with its next line.
  const TypeInfo* type = Registry::get().find("AdsManager");
  ASSERT_NE(type, nullptr);
  const HandlerInfo* h = type->handler(handler);
  ASSERT_NE(h, nullptr) << handler << " is not a handler";
  h->call(ads, {});
}

// One show and what it must lead to: `op` is the handler to run, `field` the view it fills, and
// the rest the size and position its request must carry.
struct ShowCase {
  const char* op;
  const char* field;
  SizeKind kind;
  int width;
  Position position;
};

constexpr int kFull = ads::kFullWidth;
// Names are matched letter by letter, so the handlers' "Adpative" and the fields' "Centre" must
// stay as they are. The 25 rows fill 25 different fields, a number the tests below count on. The
// smart bottom banner must stay last, because showAll waits for its flag.
const ShowCase kShows[] = {
    {"showAdMobBannerTop", "bannerViewTop", SizeKind::standard, 320, Position::top},
    {"showAdMobBannerBottom", "bannerViewBottom", SizeKind::standard, 320, Position::bottom},
    {"showAdMobBannerTopLeft", "bannerViewTopLeft", SizeKind::standard, 320, Position::topLeft},
    {"showAdMobBannerTopRight", "bannerViewTopRight", SizeKind::standard, 320, Position::topRight},
    {"showAdMobBannerBottomLeft", "bannerViewBottomLeft", SizeKind::standard, 320,
     Position::bottomLeft},
    {"showAdMobBannerBottomRight", "bannerViewBottomRight", SizeKind::standard, 320,
     Position::bottomRight},
    {"showAdMobBannerCenter", "bannerViewCenter", SizeKind::standard, 320, Position::center},
    {"showAdMobRectangleBannerTop", "bannerViewRectangleTop", SizeKind::mediumRectangle, 300,
     Position::top},
    {"showAdMobRectangleBannerBottom", "bannerViewRectangleBottom", SizeKind::mediumRectangle, 300,
     Position::bottom},
    {"showAdMobRectangleBannerTopLeft", "bannerViewRectangleTopLeft", SizeKind::mediumRectangle,
     300, Position::topLeft},
    {"showAdMobRectangleBannerTopRight", "bannerViewRectangleTopRight", SizeKind::mediumRectangle,
     300, Position::topRight},
    {"showAdMobRectangleBannerBottomLeft", "bannerViewRectangleBottomLeft",
     SizeKind::mediumRectangle, 300, Position::bottomLeft},
    {"showAdMobRectangleBannerBottomRight", "bannerViewRectangleBottomRight",
     SizeKind::mediumRectangle, 300, Position::bottomRight},
    {"showAdMobRectangleBannerCenter", "bannerViewRectangleCenter", SizeKind::mediumRectangle, 300,
     Position::center},
    {"showAdmobAdpativeBannerTop", "bannerViewFullAdaptiveTop", SizeKind::adaptive, kFull,
     Position::top},
    {"showAdmobAdpativeBannerBottom", "bannerViewFullAdaptiveBottom", SizeKind::adaptive, kFull,
     Position::bottom},
    {"showAdmobAdpativeBannerCenter", "bannerViewFullAdaptiveCentre", SizeKind::adaptive, kFull,
     Position::center},
    {"showAdmobAdpativeBannerTopCustomWidth", "bannerViewCustomWidthAdaptiveTop",
     SizeKind::adaptive, 500, Position::top},
    {"showAdmobAdpativeBannerTopLeftCustomWidth", "bannerViewCustomWidthAdaptiveTopLeft",
     SizeKind::adaptive, 500, Position::topLeft},
    {"showAdmobAdpativeBannerTopRightCustomWidth", "bannerViewCustomWidthAdaptiveTopRight",
     SizeKind::adaptive, 500, Position::topRight},
    {"showAdmobAdpativeBannerBottomLeftCustomWidth", "bannerViewCustomWidthAdaptiveBottomLeft",
     SizeKind::adaptive, 500, Position::bottomLeft},
    {"showAdmobAdpativeBannerBottomRightCustomWidth", "bannerViewCustomWidthAdaptiveBottomRight",
     SizeKind::adaptive, 500, Position::bottomRight},
    {"showAdmobAdpativeBannerBottomCustomWidth", "bannerViewCustomWidthAdaptiveBottom",
     SizeKind::adaptive, 500, Position::bottom},
    {"showAdmobSmartBannerTop", "bannerViewSmartTop", SizeKind::smart, kFull, Position::top},
    {"showAdmobSmartBannerBottom", "bannerViewSmartBottom", SizeKind::smart, kFull,
     Position::bottom},
};

// Throws rather than returning a fallback, so a wrong field name in kShows fails the test instead
// of checking some other banner.
const BannerFieldInfo& fieldNamed(const std::string& name) {
  for (const BannerFieldInfo& f : kBannerFields)
    if (name == f.name) return f;
  throw std::invalid_argument("no banner field " + name);
}

/// The names of the fields whose view exists.
std::set<std::string> filledFields(const AdsManager& ads) {
  std::set<std::string> out;
  for (const BannerFieldInfo& f : kBannerFields)
    if (ads.*f.view) out.insert(f.name);
  return out;
}

class Banners : public ::testing::Test {
 protected:
  /// Shows every kind at every position and waits for the loads.
  void showAll() {
    for (const ShowCase& s : kShows) call(ads, s.op);
    // All the requests go out before any time runs, so the flag of the last one asked for stands
    // for the whole batch.
    ASSERT_TRUE(world.runUntil([&] { return ads.bannerViewSmartBottomLoaded; }, 1));
  }

  // Must be declared before `ads`: members are initialised in order of declaration, and the
  // reference comes from this world.
  test::AdsWorld world;
  AdsManager& ads = world.makeManager();
};

TEST_F(Banners, EveryShowCreatesItsOwnViewOfItsKindAtItsPositionFlaggedOnceLoaded) {
  std::set<std::string> expected;
  for (const ShowCase& s : kShows) {
    SCOPED_TRACE(s.op);
    call(ads, s.op);
    const BannerFieldInfo& f = fieldNamed(s.field);
    expected.insert(s.field);
    // The set grows by one name a round and is compared whole, so a show that fills a second
    // field, or empties one from an earlier round, fails here too.
    EXPECT_EQ(filledFields(ads), expected);
    EXPECT_FALSE(ads.*f.loaded) << "flags wait for the loaded event";

    const auto loads = world.calls(AdCall::load, ads::Format::banner);
    // Stops the test before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().size->kind, s.kind);
    EXPECT_EQ(loads.back().size->width, s.width);
    EXPECT_EQ(loads.back().position, s.position);
    // The fixture sets no ids, so each request falls back to the sample unit.
    EXPECT_EQ(loads.back().adUnit, kBannerSample);

    world.runSeconds(0.2);
    EXPECT_TRUE(ads.*f.loaded);
    EXPECT_TRUE(ads.*f.showing);
  }
  EXPECT_EQ(expected.size(), 25u);
  EXPECT_FALSE(ads.bannerViewCustomWidthAdaptiveCentre) << "no show fills it";
  // Banners of different kinds at the same position stay up together; no show takes another's view
  // down.
  EXPECT_EQ(world.network().onScreen().banners.size(), 25u);
}

// Reuse hangs on the loaded flag, which the hide leaves set: the second show finds a loaded view
// and only makes it visible.
TEST_F(Banners, AHiddenLoadedBannerComesBackWithoutANewRequestOrIdTurn) {
  ads.admobBannerIds = {"A", "B"};
  ads.showAdMobBannerTopRight();
  world.runSeconds(0.2);
  const auto view = ads.bannerViewTopRight;
  ads.hideAdmobTopRightBanner();
  EXPECT_FALSE(ads.bannerViewTopRightShowing);
  EXPECT_TRUE(ads.bannerViewTopRightLoaded);

  ads.showAdMobBannerTopRight();
  world.runFrames(2);
  EXPECT_EQ(ads.bannerViewTopRight, view);
  EXPECT_TRUE(ads.bannerViewTopRightShowing);
  EXPECT_EQ(world.calls(AdCall::load, ads::Format::banner).size(), 1u);
  // The single show call belongs to the second show; the first time, the banner came up from its
  // load alone.
  EXPECT_EQ(world.calls(AdCall::show, ads::Format::banner).size(), 1u);
  // With two ids the first creation moves the index from 0 to 1; a second creation would have
  // wrapped it back to 0.
  EXPECT_EQ(ads.bannerInc, 1);
  EXPECT_EQ(world.network().onScreen().banners.size(), 1u);
}

TEST_F(Banners, ASecondShowBeforeTheLoadReplacesTheLoadingViewWithTheNextId) {
  ads.admobBannerIds = {"A", "B"};
  ads.showAdMobBannerTopRight();
  const auto first = ads.bannerViewTopRight;
  // No world time has passed since the first show, so its view is still loading and cannot be
  // reused.
  ads.showAdMobBannerTopRight();
  world.runSeconds(0.2);

  EXPECT_NE(ads.bannerViewTopRight, first);
  EXPECT_EQ(world.units(AdCall::load, ads::Format::banner), (std::vector<std::string>{"A", "B"}));
  // The replaced view is destroyed, not just dropped, so its late load cannot leave a second
  // banner on screen.
  EXPECT_EQ(world.calls(AdCall::destroy, ads::Format::banner).size(), 1u);
  EXPECT_TRUE(ads.bannerViewTopRightLoaded);
  ASSERT_EQ(world.network().onScreen().banners.size(), 1u);
  EXPECT_EQ(world.network().onScreen().banners[0].view.adUnit, "B");
}

TEST_F(Banners, AFailedLoadLeavesBothFlagsClearAndTheNextShowCreatesWithTheNextId) {
  ads.admobBannerIds = {"A", "B"};
  world.network().setFill(AdsFill::none());
  ads.showAdMobBannerTop();
  world.runSeconds(0.2);
  // The failed view stays in its field, so a view that exists is no proof of a banner; the loaded
  // flag is what decides.
  ASSERT_TRUE(ads.bannerViewTop);
  EXPECT_FALSE(ads.bannerViewTopLoaded);
  EXPECT_FALSE(ads.bannerViewTopShowing);
  EXPECT_TRUE(world.errors().empty()) << "a banner failure is silent";

  world.network().setFill(AdsFill::all());
  ads.showAdMobBannerTop();
  world.runSeconds(0.2);
  // The failed request used up A's turn, so the retry asks for B.
  EXPECT_EQ(world.units(AdCall::load, ads::Format::banner), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(ads.bannerViewTopLoaded);
  EXPECT_TRUE(ads.bannerViewTopShowing);
}

struct RotationCase {
  const char* name;
  std::vector<std::string> ids;
  std::vector<std::string> used;
  // The index of the id the next creation would take, after the three shows of the test.
  int bannerIncAfter;
};

class BannerIdRotation : public ::testing::TestWithParam<RotationCase> {};

// Three shows of different kinds share one counter. The requests are recorded at once, so no world
// time needs to run.
TEST_P(BannerIdRotation, CreationsOfAnyKindUseTheIdsInTurn) {
  const RotationCase& c = GetParam();
  test::AdsWorld world;
  AdsManager& ads = world.makeManager([&](AdsManager& m) { m.admobBannerIds = c.ids; });
  ads.showAdMobBannerTop();
  ads.showAdMobRectangleBannerBottomLeft();
  ads.showAdmobSmartBannerBottom();
  EXPECT_EQ(world.units(AdCall::load, ads::Format::banner), c.used);
  EXPECT_EQ(ads.bannerInc, c.bannerIncAfter);
}

// With {"A", "B"} the index goes 0, 1, 0 and ends at 1. An empty entry still takes its turn, with
// the sample in its place, so A comes round again third. With no ids the index never leaves 0. The
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ids, BannerIdRotation,
    ::testing::Values(
        RotationCase{"TwoIdsWrapAround", {"A", "B"}, {"A", "B", "A"}, 1},
        RotationCase{"AnEmptyEntryUsesTheSample", {"A", ""}, {"A", kBannerSample, "A"}, 1},
        RotationCase{"NoIdsAlwaysTheSample", {}, {kBannerSample, kBannerSample, kBannerSample}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

struct HideCase {
  const char* op;
  // May name a field that no show fills, such as bannerViewCustomWidthAdaptiveCentre; the test
  // then expects no hide call for it.
  std::set<std::string> covers;
};

// Adds only the parameter interface, since Banners already brings in ::testing::Test;
// TestWithParam would bring it in twice.
class BannerHides : public Banners, public ::testing::WithParamInterface<HideCase> {};

TEST_P(BannerHides, AHideCoversEveryKindAtItsPositionAndNothingElse) {
  const HideCase& c = GetParam();
  showAll();
  // Taken after the shows have loaded, so that only calls from the hide onwards are counted below.
  const double before = world.now();
  call(ads, c.op);

  std::size_t hidden = 0;
  for (const BannerFieldInfo& f : kBannerFields) {
    SCOPED_TRACE(f.name);
    const bool covered = c.covers.count(f.name) > 0;
    const bool exists = ads.*f.view != nullptr;
    EXPECT_EQ(ads.*f.showing, exists && !covered);
    EXPECT_EQ(ads.*f.loaded, exists) << "a hide leaves the loaded flag";
    // Only covered fields that hold a view count. The centre hide covers four fields, one of them
    // never filled, so it makes 3 hide calls and leaves 22 of the 25 banners on screen.
    if (covered && exists) ++hidden;
  }
  EXPECT_EQ(world.calls(AdCall::hide, ads::Format::banner, before).size(), hidden);
  EXPECT_EQ(world.network().onScreen().banners.size(), 25u - hidden);
}

// Built from the field table itself, so a field added there is expected of the hide-all case
// without a change here.
const std::set<std::string> kAllFields = [] {
  std::set<std::string> all;
  for (const BannerFieldInfo& f : kBannerFields) all.insert(f.name);
  return all;
}();

INSTANTIATE_TEST_SUITE_P(
    Positions, BannerHides,
    ::testing::Values(
        HideCase{"hideAdmobTopBanner",
                 {"bannerViewTop", "bannerViewRectangleTop", "bannerViewFullAdaptiveTop",
                  "bannerViewCustomWidthAdaptiveTop", "bannerViewSmartTop"}},
        HideCase{"hideAdmobBottomBanner",
                 {"bannerViewBottom", "bannerViewRectangleBottom", "bannerViewFullAdaptiveBottom",
                  "bannerViewCustomWidthAdaptiveBottom", "bannerViewSmartBottom"}},
        HideCase{"hideAdmobTopLeftBanner",
                 {"bannerViewTopLeft", "bannerViewRectangleTopLeft",
                  "bannerViewCustomWidthAdaptiveTopLeft"}},
        HideCase{"hideAdmobTopRightBanner",
                 {"bannerViewTopRight", "bannerViewRectangleTopRight",
                  "bannerViewCustomWidthAdaptiveTopRight"}},
        HideCase{"hideAdmobBottomLeftBanner",
                 {"bannerViewBottomLeft", "bannerViewRectangleBottomLeft",
                  "bannerViewCustomWidthAdaptiveBottomLeft"}},
        HideCase{"hideAdmobBottomRightBanner",
                 {"bannerViewBottomRight", "bannerViewRectangleBottomRight",
                  "bannerViewCustomWidthAdaptiveBottomRight"}},
        HideCase{"hideAdmobCenterBanner",
                 {"bannerViewCenter", "bannerViewRectangleCenter", "bannerViewFullAdaptiveCentre",
                  "bannerViewCustomWidthAdaptiveCentre"}},
        HideCase{"hideAllAdmobBanners", kAllFields}),
    [](const auto& p) { return std::string(p.param.op); });

TEST_F(Banners, HidingAllWithNoViewsOnlyClearsTheShowingFlags) {
  // Sets the flags by hand while every view is still null, a state no show produces, to prove that
  // the clearing does not depend on a view.
  for (const BannerFieldInfo& f : kBannerFields) ads.*f.showing = true;
  ads.hideAllAdmobBanners();
  for (const BannerFieldInfo& f : kBannerFields) EXPECT_FALSE(ads.*f.showing) << f.name;
  EXPECT_TRUE(world.calls().empty());
}

TEST_F(Banners, TheToolsDescribeABannerFieldByName) {
  const TypeInfo* type = Registry::get().find("AdsManager");
  ASSERT_NE(type, nullptr);
  const FieldInfo* field = type->field("bannerViewTopRight");
  // Both halves are needed before going on: the field is dereferenced below, and a missing one
  // would be a null pointer.
  ASSERT_TRUE(field && field->kind == FieldKind::readOnly);
  EXPECT_FALSE(type->field("bannerViewNowhere"));
  // Before any show the view is null, and it is described as a null value rather than as an empty
  // description.
  EXPECT_TRUE(field->show(ads, 0).isNull());
  ads.showAdMobBannerTopRight();
  world.runSeconds(0.2);
  const Value value = field->show(ads, 0);
  // Makes sure both entries exist before the lines below dereference what find returns.
  ASSERT_TRUE(value.find("position") && value.find("visible")) << "a banner view's description";
  EXPECT_EQ(*value.find("position"), Value("top_right"));
  EXPECT_EQ(*value.find("visible"), Value(true));
}

}  // namespace
}  // namespace mh
