// The simulated ad network: delivery on the main thread, show-once and expiry, destroy,
// fill and latency, the call record, banners on screen, and the options that set it.
#include "engine/sdk/internal/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "engine/sdk/ad_service.h"
#include "engine/sdk/internal/sdk_options.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using ads::AdErrorCode;
using ads::Format;
using ads::Position;
using engine::AdCall;

// An empty optional leaves that criterion open, so onlyCalls({}, {}, t) selects by time alone.
engine::AdCallFilter onlyCalls(std::optional<AdCall> call, std::optional<Format> format = {},
                               double since = 0) {
  engine::AdCallFilter filter;
  filter.call = call;
  filter.format = format;
  // The bound is inclusive: a call recorded at exactly this game time is still returned.
  filter.since = since;
  return filter;
}

/// A loaded full-screen ad of any format, with a show that takes the reward where the
/// format has one.
struct AnyAd {
  // The show function holds a shared pointer to the same ad, so both members have to be cleared
  // before the test has let go of it.
  std::shared_ptr<ads::FullScreenAd> ad;
  std::function<void(ads::RewardCallback)> show;
};

class AdNetwork : public ::testing::Test {
 protected:
  // Makes ads::service() answer from this network, which is how the tests below reach it without
  // naming it.
  AdNetwork() { network.makeCurrent(); }

  /// Runs frames until `done` holds (at most `seconds` of game time); false if it never did.
  bool runUntil(const std::function<bool()>& done, double seconds = 2) {
    // The limit is in game time, which the frames themselves advance, so a slow machine does not
    // shorten the wait.
    const double end = engine->time() + seconds;
    while (!done() && engine->time() < end) engine->runFrame();
    // Asks once more after the loop, so a condition that came true in the very last frame still
    // counts.
    return done();
  }

  /// Starts a load of that format through ads::service(); `result` receives the outcome.
  void load(Format format, const std::string& unit, AnyAd& result,
            std::optional<ads::AdError>& error) {
    // The outcome is written through references, so both targets must live until the callback has
    // run. The ad parameter is auto because each load function delivers its own ad type.
    auto take = [&result, &error](auto ad, std::optional<ads::AdError> e) {
      error = std::move(e);
      // A failed load brings no ad. Only the error is kept then, and result stays as it was.
      if (!ad) return;
      result.ad = ad;
      result.show = [ad](ads::RewardCallback onReward) {
        // Decided at compile time for each ad type: where show accepts a reward callback it is
        // passed on, elsewhere it is dropped. Tests can thus call show({}) on any format.
        if constexpr (requires { ad->show(onReward); }) {
          ad->show(std::move(onReward));
        } else {
          ad->show();
        }
      };
    };
    ads::AdService& s = ads::service();
    switch (format) {
      case Format::interstitial:
        s.loadInterstitial(unit, {}, take);
        break;
      case Format::rewarded:
        s.loadRewarded(unit, {}, take);
        break;
      case Format::rewardedInterstitial:
        s.loadRewardedInterstitial(unit, {}, take);
        break;
      case Format::appOpen:
        s.loadAppOpen(unit, {}, take);
        break;
      case Format::banner:
        // FAIL returns from the function without a value, which is one reason why load hands its
        // results back through parameters.
        FAIL() << "banners load through their views";
    }
  }

  /// Loads an ad of that format and runs frames until it has arrived.
  AnyAd loaded(Format format, const std::string& unit = "unit-1") {
    AnyAd result;
    std::optional<ads::AdError> error;
    load(format, unit, result, error);
    // Waits for either outcome, so a refused load ends the wait at once instead of using up the
    // two seconds.
    EXPECT_TRUE(runUntil([&] { return result.ad || error; }));
    EXPECT_TRUE(result.ad) << (error ? error->message : "no result");
    return result;
  }

  /// Subscribes to every event of the ad, noting each by name in `events`.
  void listen(ads::FullScreenAd& ad) {
    ad.onImpression = [this] { events.push_back("impression"); };
    ad.onClosed = [this] { events.push_back("closed"); };
    ad.onFailedToShow = [this](const ads::AdError& e) {
      events.push_back("failed");
      // The codes are kept in a list of their own, so a test can check the reason for a failure
      // apart from the order of events.
      failures.push_back(e.code);
    };
  }

  // The order of these members matters. The network is built from the engine, so the engine must
  // come first, and it is then destroyed after the network.
  test::TestEngine engine;
  engine::SimulatedAdNetwork network{*engine};
  std::vector<std::string> events;
  std::vector<AdErrorCode> failures;
};

TEST_F(AdNetwork, LoadResultArrivesAfterTheLatencyOnTheMainThreadNeverInsideTheCall) {
  const auto mainThread = std::this_thread::get_id();
  std::shared_ptr<ads::InterstitialAd> ad;
  double arrivedAt = -1;
  bool onMainThread = false;
  const double start = engine->time();
  ads::service().loadInterstitial("unit-1", {}, [&](auto a, auto error) {
    EXPECT_FALSE(error);
    ad = a;
    arrivedAt = engine->time();
    onMainThread = std::this_thread::get_id() == mainThread;
  });
  EXPECT_FALSE(ad) << "the callback ran inside the load";
  ASSERT_TRUE(runUntil([&] { return ad != nullptr; }));
  EXPECT_TRUE(onMainThread);
  // With the default latency of 0.1 s and frames of 1/60 s, the result must arrive between 0.1 and
  // 0.15 s after the call. The 1e-9 only absorbs rounding in the added frame times.
  EXPECT_GE(arrivedAt - start, 0.1 - 1e-9);
  EXPECT_LT(arrivedAt - start, 0.1 + 3.0 / 60);
  EXPECT_TRUE(ad->canShow());
  const auto d = ad->describe();
  EXPECT_EQ(d.format, Format::interstitial);
  EXPECT_EQ(d.adUnit, "unit-1");
  EXPECT_TRUE(d.loaded);
  EXPECT_FALSE(d.onScreen);
}

TEST_F(AdNetwork, InitializationCompletesInALaterFrame) {
  bool ready = false;
  // Completion is delivered like a load result, by a frame and not inside the call, hence the
  // check on both sides of runFrame.
  ads::service().initialize([&](const ads::InitializationStatus& s) { ready = s.ready; });
  EXPECT_FALSE(ready);
  engine->runFrame();
  EXPECT_TRUE(ready);
}

TEST_F(AdNetwork, ARewardedShowingReportsImpressionRewardThenCloseAndShowsOnce) {
  AnyAd rewarded = loaded(Format::rewarded, "rw");
  listen(*rewarded.ad);
  int rewards = 0;
  rewarded.show([&](const ads::Reward&) {
    ++rewards;
    events.push_back("reward");
  });
  // The ad is on screen as soon as show returns, but its events wait for a frame. Game code
  // therefore does not get a callback in the middle of its own show call.
  EXPECT_TRUE(events.empty()) << "an event ran inside show()";
  EXPECT_FALSE(rewarded.ad->canShow());
  ASSERT_TRUE(network.onScreen().fullScreen);
  EXPECT_EQ(network.onScreen().fullScreen->format, Format::rewarded);
  EXPECT_EQ(network.onScreen().fullScreen->adUnit, "rw");

  engine->runFrame();
  // Reward and close are both requested before the next frame, so that one frame has to deliver
  // them, and in this order: the reward must not come after the close.
  EXPECT_TRUE(network.earnReward());
  EXPECT_FALSE(network.earnReward()) << "a showing earns one reward";
  EXPECT_TRUE(network.closeFullScreen());
  EXPECT_FALSE(network.onScreen().fullScreen);
  engine->runFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"impression", "reward", "closed"}));
  EXPECT_EQ(rewards, 1);

  // An ad shows once.
  rewarded.show({});
  engine->runFrame();
  EXPECT_EQ(failures, std::vector<AdErrorCode>{AdErrorCode::alreadyShown});
  EXPECT_FALSE(network.onScreen().fullScreen);
}

TEST_F(AdNetwork, CloseAndRewardNeedTheRightAdOnScreen) {
  // With nothing on screen both calls return false and log an error, which the checks at the end
  // look for.
  EXPECT_FALSE(network.closeFullScreen());
  EXPECT_FALSE(network.earnReward());
  AnyAd interstitial = loaded(Format::interstitial);
  interstitial.show({});
  EXPECT_FALSE(network.earnReward()) << "an interstitial has no reward";
  EXPECT_TRUE(network.closeFullScreen());
  EXPECT_TRUE(engine.loggedError("no full-screen ad is on screen"));
  EXPECT_TRUE(engine.loggedError("no rewarded or rewarded-interstitial ad is on screen"));
}

TEST_F(AdNetwork, ASecondFullScreenAdCannotShowOverTheFirstButCanAfterIt) {
  AnyAd first = loaded(Format::interstitial, "a");
  AnyAd second = loaded(Format::appOpen, "b");
  listen(*second.ad);
  first.show({});
  // canShow speaks for the ad itself, not for the screen: it stays true although another ad is in
  // the way, and the show still fails.
  EXPECT_TRUE(second.ad->canShow());
  second.show({});
  engine->runFrame();
  EXPECT_EQ(failures, std::vector<AdErrorCode>{AdErrorCode::anotherAdShowing});
  EXPECT_EQ(network.onScreen().fullScreen->adUnit, "a");

  network.closeFullScreen();
  // A show that was refused does not use up the ad, so the same object can be shown once the first
  // has closed.
  EXPECT_TRUE(second.ad->canShow());
  second.show({});
  EXPECT_EQ(network.onScreen().fullScreen->adUnit, "b");
}

struct ExpiryCase {
  Format format;
  double lifetime;  // s of game time
};

// Adds a parameter to the fixture, so the test below runs once for each format and lifetime listed
// further down.
class AdExpiry : public AdNetwork, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(AdExpiry, ALoadedAdExpiresAfterItsLifetime) {
  AnyAd a = loaded(GetParam().format);
  listen(*a.ad);
  const double loadedAt = engine->time();
  // A frame is 1/60 s, so at scale 60 it advances game time by one second. An hour then takes
  // about 3600 frames instead of 216000.
  time::setTimeScale(60);  // a second of game time per frame
  // Stops two seconds short, for example at 3598 of 3600, where the ad must still be showable. The
  // next two seconds carry it to its lifetime, and reaching that is enough to expire.
  engine.runSeconds(GetParam().lifetime - 2);
  EXPECT_TRUE(a.ad->canShow());
  engine.runSeconds(2);
  EXPECT_GE(engine->time() - loadedAt, GetParam().lifetime - 1e-6);
  EXPECT_FALSE(a.ad->canShow());
  // An expired ad still describes itself as loaded, so canShow is the question to ask before a
  // show.
  EXPECT_TRUE(a.ad->describe().loaded);
  a.show({});
  engine->runFrame();
  EXPECT_EQ(failures, std::vector<AdErrorCode>{AdErrorCode::expired});
  EXPECT_FALSE(network.onScreen().fullScreen);
}

// Lifetimes are in seconds: an hour for the first three formats and 4 * 3600 = 14400, four hours,
// for app-open ads.
INSTANTIATE_TEST_SUITE_P(Formats, AdExpiry,
                         ::testing::Values(ExpiryCase{Format::interstitial, 3600},
                                           ExpiryCase{Format::rewarded, 3600},
                                           ExpiryCase{Format::rewardedInterstitial, 3600},
                                           ExpiryCase{Format::appOpen, 4 * 3600}));

TEST_F(AdNetwork, DestroyingALoadedAdCancelsIt) {
  AnyAd blocker = loaded(Format::interstitial);
  AnyAd a = loaded(Format::rewardedInterstitial);
  listen(*a.ad);
  blocker.show({});
  a.show({});  // fails, as another ad is on screen; the failure is queued
  // Destroying the ad has to drop the failure that is already waiting for the next frame, or the
  // game would hear from an ad it has given up.
  a.ad->destroy();
  EXPECT_FALSE(a.ad->canShow());
  EXPECT_FALSE(a.ad->describe().loaded);
  // The screen is cleared first, so that the destroyed ad, and not the blocker, is what stops the
  // next show.
  network.closeFullScreen();
  a.show([&](const ads::Reward&) { events.push_back("reward"); });
  engine.runSeconds(0.5);
  // The streamed text is only evaluated when the check fails, and events is not empty then, so
  // front() has an element to return.
  EXPECT_TRUE(events.empty()) << "a destroyed ad reported " << events.front();
  EXPECT_FALSE(network.onScreen().fullScreen);
  EXPECT_TRUE(engine.loggedError("show of a destroyed rewarded_interstitial ad"));
}

TEST_F(AdNetwork, AnAdDestroyedOnScreenStaysUntilClosedAndItsCloseIsReported) {
  AnyAd a = loaded(Format::interstitial, "slot-3");
  listen(*a.ad);
  a.show({});
  a.ad->destroy();
  // A weak pointer watches the ad without keeping it alive, so it can tell when the last owner has
  // let go.
  std::weak_ptr<ads::FullScreenAd> watch = a.ad;
  a.ad.reset();  // the game lets go of it, as a slot reload does
  // The show function holds a second shared pointer to the ad. If it stayed, the ad could not
  // expire at the end, whatever the network did.
  a.show = nullptr;
  engine.runSeconds(0.5);
  ASSERT_TRUE(network.onScreen().fullScreen);
  EXPECT_EQ(network.onScreen().fullScreen->adUnit, "slot-3");
  // The network itself has to keep the ad alive until here, as the game no longer does. It may
  // release it only after the close event has been delivered.
  EXPECT_TRUE(network.closeFullScreen());
  engine->runFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"impression", "closed"}));
  EXPECT_TRUE(watch.expired()) << "the network keeps the ad after its close was reported";
}

TEST_F(AdNetwork, DestroyingALoadingBannerMeansNoEventEver) {
  auto view = ads::service().createBannerView("b", ads::AdSize::standard(), Position::top);
  bool heard = false;
  view->onLoaded = [&] { heard = true; };
  view->onLoadFailed = [&](const ads::AdError&) { heard = true; };
  view->load({});
  // One frame is 1/60 s, well within the latency of 0.1 s, so the load is still pending when the
  // view is destroyed.
  engine->runFrame();
  view->destroy();
  // Runs far beyond the latency, so a result that had merely been delayed would show up as well.
  engine.runSeconds(1);
  EXPECT_FALSE(heard);
  EXPECT_FALSE(view->describe().visible);
  EXPECT_TRUE(network.onScreen().banners.empty());
}

TEST_F(AdNetwork, ANewLoadOfABannerReplacesItsPendingOne) {
  auto view = ads::service().createBannerView("b", ads::AdSize::standard(), Position::top);
  int loadedEvents = 0;
  view->onLoaded = [&] { ++loadedEvents; };
  view->load({});
  // The frame in between gives the two loads different due times. If the first were not replaced,
  // both results would arrive and the count would be 2.
  engine->runFrame();
  view->load({});
  engine.runSeconds(1);
  EXPECT_EQ(loadedEvents, 1);
}

TEST_F(AdNetwork, ABannerShowsItselfOnceLoadedAndHidesAndShowsWithoutANewLoad) {
  auto view =
      ads::service().createBannerView("b", ads::AdSize::mediumRectangle(), Position::bottomLeft);
  bool loadedEvent = false;
  view->onLoaded = [&] { loadedEvent = true; };
  view->load({});
  // A loading banner is not visible yet. It turns visible on its own with the result, as no show
  // call is made before the check.
  EXPECT_FALSE(view->describe().visible);
  ASSERT_TRUE(runUntil([&] { return loadedEvent; }));
  EXPECT_TRUE(view->describe().visible);
  ASSERT_EQ(network.onScreen().banners.size(), 1u);
  EXPECT_EQ(network.onScreen().banners[0].view.position, Position::bottomLeft);

  view->hide();
  EXPECT_TRUE(network.onScreen().banners.empty());
  view->show();
  EXPECT_TRUE(view->describe().visible);
  // The record holds the single load from above, which proves that hide and show reused the banner
  // already loaded.
  EXPECT_EQ(network.calls(onlyCalls(AdCall::load)).size(), 1u);
}

TEST_F(AdNetwork, ABannerHiddenWhileLoadingStaysHiddenOnceLoaded) {
  auto view = ads::service().createBannerView("b", ads::AdSize::standard(), Position::top);
  bool loadedEvent = false;
  view->onLoaded = [&] { loadedEvent = true; };
  view->load({});
  // Hiding before the result has arrived must be remembered, since a banner would otherwise show
  // itself on loading. The later show then displays it without another load.
  view->hide();
  ASSERT_TRUE(runUntil([&] { return loadedEvent; }));
  EXPECT_FALSE(view->describe().visible);
  view->show();
  EXPECT_TRUE(view->describe().visible);
}

TEST_F(AdNetwork, BannersAreLaidOutAtTheirSizeOnTheScreen) {
  struct Case {
    ads::AdSize size;
    int width, height;  // dp on the 1280 x 720 screen
  };
  const Case cases[] = {
      {ads::AdSize::standard(), 320, 50},
      {ads::AdSize::mediumRectangle(), 300, 250},
      {ads::AdSize::smart(), 1280, 50},
      {ads::AdSize::anchoredAdaptive(ads::kFullWidth), 1280, 90},
      {ads::AdSize::anchoredAdaptive(500), 500, 90},
  };
  for (const Case& c : cases) {
    // The pair is width and height after layout. Fixed sizes ignore the screen, while smart and
    // full-width banners take its whole width of 1280.
    const auto [w, h] = network.layoutSize(c.size);
    EXPECT_EQ(w, c.width) << ads::sizeName(c.size.kind) << " " << c.size.width;
    EXPECT_EQ(h, c.height) << ads::sizeName(c.size.kind) << " " << c.size.width;
  }
  ASSERT_TRUE(network.setScreenSize(640, 360));
  // Heights follow the screen too: at 360 high the smart banner drops from 50 to 32, and the
  // full-width adaptive one from 90 to 54.
  EXPECT_EQ(network.layoutSize(ads::AdSize::smart()), std::make_pair(640, 32));
  EXPECT_EQ(network.layoutSize(ads::AdSize::anchoredAdaptive(ads::kFullWidth)),
            std::make_pair(640, 54));
  // A width of zero is refused and the earlier size stays in force, hence the 640 on the next
  // line.
  EXPECT_FALSE(network.setScreenSize(0, 360));
  EXPECT_EQ(network.layoutSize(ads::AdSize::smart()).first, 640);
}

TEST_F(AdNetwork, FillDecidesPerFormatWhichLoadsSucceed) {
  // The first value is the parser's optional result; the second unwraps it and would throw if the
  // text had been rejected. Interstitials are not listed, so their loads must fail.
  network.setFill(engine::parseAdsFill("rewarded,banner").value.value());
  network.setFailureMessage("nothing to show today");

  AnyAd interstitial, rewarded;
  std::optional<ads::AdError> interstitialError, rewardedError;
  load(Format::interstitial, "i", interstitial, interstitialError);
  load(Format::rewarded, "r", rewarded, rewardedError);
  auto banner = ads::service().createBannerView("b", ads::AdSize::smart(), Position::bottom);
  bool bannerLoaded = false;
  banner->onLoaded = [&] { bannerLoaded = true; };
  banner->load({});
  engine.runSeconds(0.5);

  EXPECT_FALSE(interstitial.ad);
  ASSERT_TRUE(interstitialError);
  EXPECT_EQ(interstitialError->code, AdErrorCode::noFill);
  EXPECT_EQ(interstitialError->message, "nothing to show today");
  EXPECT_TRUE(rewarded.ad);
  EXPECT_TRUE(bannerLoaded);

  // The banner is showing an ad at this point. A new load that finds no fill must report the
  // failure and also remove what was there, not fall back to the earlier ad.
  network.setFill(engine::AdsFill::none());
  std::optional<ads::AdError> bannerError;
  banner->onLoadFailed = [&](const ads::AdError& e) { bannerError = e; };
  banner->load({});
  engine.runSeconds(0.5);
  ASSERT_TRUE(bannerError);
  EXPECT_FALSE(banner->describe().visible) << "a failed load leaves the view empty";
}

TEST_F(AdNetwork, RejectedRequestsFailTheirLoad) {
  AnyAd a;
  std::optional<ads::AdError> error;
  // An empty ad unit is one kind of bad request and an adaptive width of 0 below is the other.
  // Both are reported through the usual load callbacks with invalidRequest, which keeps them apart
  // from noFill.
  load(Format::appOpen, "", a, error);
  auto banner =
      ads::service().createBannerView("b", ads::AdSize::anchoredAdaptive(0), Position::center);
  std::optional<ads::AdError> bannerError;
  banner->onLoadFailed = [&](const ads::AdError& e) { bannerError = e; };
  banner->load({});
  engine.runSeconds(0.5);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, AdErrorCode::invalidRequest);
  ASSERT_TRUE(bannerError);
  EXPECT_EQ(bannerError->code, AdErrorCode::invalidRequest);
}

TEST_F(AdNetwork, LatencyAppliesFromTheNextLoadOn) {
  std::vector<std::pair<std::string, double>> arrivals;
  const double start = engine->time();
  auto note = [&](const std::string& name) {
    // The name is captured by value because the parameter is gone once note returns, long before
    // the callback runs. The list and the start time live in the test body and can be referenced.
    return [&arrivals, &start, this, name](auto, auto) {
      arrivals.emplace_back(name, engine->time() - start);
    };
  };
  ads::service().loadRewarded("slow-set-after", {}, note("first"));
  // The load above was started under the old latency and keeps it: it is due at 0.1 s, and only
  // the next one waits the full second.
  ASSERT_TRUE(network.setLatency(1.0));
  ads::service().loadRewarded("u", {}, note("second"));
  EXPECT_FALSE(network.setLatency(-0.5));
  // NaN needs its own check because comparisons with it are false, so a plain test for a negative
  // value would let it through. After both refusals the latency is still 1.0.
  EXPECT_FALSE(network.setLatency(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_DOUBLE_EQ(network.latency(), 1.0);
  engine.runSeconds(1.5);
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(arrivals[0].first, "first");
  EXPECT_NEAR(arrivals[0].second, 0.1, 3.0 / 60);
  EXPECT_NEAR(arrivals[1].second, 1.0, 3.0 / 60);
}

TEST_F(AdNetwork, ResultsFallDueInTheOrderOfTheirLoads) {
  std::vector<std::string> order;
  for (const std::string unit : {"a", "b", "c"}) {
    // The loads start in the same frame with equal latency and so fall due together. The order of
    // the calls has to break the tie. The unit is captured by value, as the loop variable ends
    // with each turn.
    ads::service().loadInterstitial(unit, {},
                                    [&order, unit](auto, auto) { order.push_back(unit); });
  }
  engine.runSeconds(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AdNetwork, EveryCallIsRecordedWithItsNamesAndGameTime) {
  // Moves the clock away from zero, so that a record without a real time would be noticed in the
  // check for 1.0 below.
  engine.runSeconds(1);
  ads::service().initialize({});
  auto banner = ads::service().createBannerView(
      "bn", ads::AdSize::anchoredAdaptive(ads::kFullWidth), Position::topLeft);
  banner->load({});
  engine.runSeconds(0.5);
  // No frame runs between this line and the hide, show and destroy calls, so they carry exactly
  // this time. That is why the later comparison needs no tolerance.
  const double later = engine->time();
  banner->hide();
  banner->show();
  banner->destroy();
  AnyAd a = loaded(Format::rewardedInterstitial, "ri");
  a.show({});
  a.ad->destroy();
  (void)a.ad->canShow();  // a query is not a call

  const auto calls = network.calls();
  struct Expected {
    AdCall call;
    std::optional<Format> format;
    std::string unit;
  };
  // Creating the banner view is missing from this list on purpose: like canShow, it leaves no
  // record.
  const std::vector<Expected> expected = {
      {AdCall::initialize, std::nullopt, ""},
      {AdCall::load, Format::banner, "bn"},
      {AdCall::hide, Format::banner, "bn"},
      {AdCall::show, Format::banner, "bn"},
      {AdCall::destroy, Format::banner, "bn"},
      {AdCall::load, Format::rewardedInterstitial, "ri"},
      {AdCall::show, Format::rewardedInterstitial, "ri"},
      {AdCall::destroy, Format::rewardedInterstitial, "ri"},
  };
  // Has to stop the test on a mismatch, because the loop below indexes both lists by the same i.
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].call, expected[i].call) << i;
    EXPECT_EQ(calls[i].format, expected[i].format) << i;
    EXPECT_EQ(calls[i].adUnit, expected[i].unit) << i;
    // Size and position belong to banner calls alone. Initialization has no format at all, so it
    // must not carry them either.
    EXPECT_EQ(calls[i].size.has_value(), calls[i].format == Format::banner) << i;
    EXPECT_EQ(calls[i].position.has_value(), calls[i].format == Format::banner) << i;
  }
  EXPECT_NEAR(calls[0].time, 1.0, 1e-6);
  EXPECT_EQ(calls[1].size, ads::AdSize::anchoredAdaptive(ads::kFullWidth));
  EXPECT_EQ(calls[1].position, Position::topLeft);
  EXPECT_DOUBLE_EQ(calls[2].time, later);

  // Of the eight calls only initialize and the banner's load came before this time, which leaves
  // 6. Two of those are shows, one of the banner and one of the full-screen ad.
  EXPECT_EQ(network.calls(onlyCalls({}, {}, later)).size(), 6u);
  EXPECT_EQ(network.calls(onlyCalls(AdCall::show, {}, later)).size(), 2u);
  EXPECT_EQ(network.calls(onlyCalls(AdCall::load, Format::banner)).size(), 1u);
}

TEST_F(AdNetwork, NothingQueuedReachesTheGameOnceTheNetworkIsGone) {
  // A second network takes over from the fixture's. It lives on the heap so that it can be
  // destroyed halfway through, while the engine and the banner view go on.
  auto other = std::make_unique<engine::SimulatedAdNetwork>(*engine);
  other->makeCurrent();
  bool heard = false;
  ads::service().loadInterstitial("u", {}, [&](auto, auto) { heard = true; });
  auto banner = ads::service().createBannerView("b", ads::AdSize::standard(), Position::top);
  banner->onLoaded = [&] { heard = true; };
  banner->load({});
  engine.runSeconds(0.1);  // the results are due, and posted
  // The results are already queued in the engine when their network goes, so they must be dropped
  // on delivery, not just left unscheduled.
  other.reset();
  engine.runSeconds(0.5);
  EXPECT_FALSE(heard);
  banner->show();  // inert, and says so
  EXPECT_TRUE(engine.loggedError("after the ad network closed"));
}

// --- the options that set the network ----------------------------------------------------------

TEST(AdsOptions, FillTakesAllNoneOrAListOfFormats) {
  const auto all = engine::parseAdsFill("all");
  ASSERT_TRUE(all.value);
  EXPECT_EQ(*all.value, engine::AdsFill::all());
  EXPECT_EQ(*engine::parseAdsFill("none").value, engine::AdsFill::none());

  const auto some = engine::parseAdsFill("interstitial,app_open");
  ASSERT_TRUE(some.value);
  for (int i = 0; i < ads::kFormatCount; ++i) {
    const auto f = static_cast<Format>(i);
    // Checks every format, not only the two that were named, so a parser that switched on too much
    // would fail as well.
    EXPECT_EQ(some.value->fills(f), f == Format::interstitial || f == Format::appOpen)
        << ads::formatName(f);
  }
}

TEST(AdsOptions, BadFillOrLatencyIsRejectedNamingTheValidValues) {
  // The list needs exact lower-case names with single commas between them: a trailing comma, an
  // empty entry, capitals and a space as separator are each refused.
  for (const char* text :
       {"", "banners", "banner,", "banner,,rewarded", "ALL", "banner rewarded"}) {
    const auto parsed = engine::parseAdsFill(text);
    EXPECT_FALSE(parsed.value) << text;
    // The error has to list the valid names, so that whoever typed the option can correct it from
    // the message alone.
    EXPECT_NE(parsed.error.find("banner, interstitial, rewarded, rewarded_interstitial, app_open"),
              std::string::npos)
        << parsed.error;
  }
  EXPECT_DOUBLE_EQ(*engine::parseAdsLatency("0.1").value, 0.1);
  EXPECT_DOUBLE_EQ(*engine::parseAdsLatency("0").value, 0.0);
  // The whole text must be a finite number: "0.5s" has characters left over, and "1e999" is too
  // large for a double. Zero, accepted above, is the lowest valid latency.
  for (const char* text : {"", "-1", "abc", "0.5s", "inf", "nan", "1e999"}) {
    const auto parsed = engine::parseAdsLatency(text);
    EXPECT_FALSE(parsed.value) << text;
    EXPECT_NE(parsed.error.find("game seconds >= 0"), std::string::npos) << parsed.error;
  }
}

TEST(AdsOptions, CommandLineOptionsStartAtTheirDefaultsAndABadValueChangesNothing) {
  engine::SdkOptions o;
  EXPECT_EQ(o.adsFill, engine::AdsFill::all());
  EXPECT_DOUBLE_EQ(o.adsLatency, 0.1);
  EXPECT_EQ(o.consent, engine::ConsentOutcome::notRequired);
  EXPECT_EQ(o.appServices, appservices::DependencyStatus::available);

  std::string error;
  ASSERT_TRUE(o.set("--ads-latency", "2.5", error)) << error;
  ASSERT_TRUE(o.set("--ads-fill", "none", error)) << error;
  ASSERT_TRUE(o.set("--consent", "refused", error)) << error;
  ASSERT_TRUE(o.set("--app-services", "unavailable_missing", error)) << error;
  // The snapshot is taken after four accepted changes. A rejected value that put an option back to
  // its default would therefore show up as a difference.
  const engine::SdkOptions before = o;

  EXPECT_FALSE(o.set("--ads-latency", "-3", error));
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // message begins with the option's name.
  EXPECT_EQ(error.rfind("--ads-latency: ", 0), 0u) << error;
  EXPECT_FALSE(o.set("--consent", "maybe", error));
  EXPECT_NE(error.find("not_required, obtained, refused, info_error, form_error"),
            std::string::npos)
      << error;
  // An unknown option is refused by set itself, and isOption lets a caller find that out without
  // trying a value.
  EXPECT_FALSE(o.set("--ads-speed", "1", error));
  EXPECT_FALSE(engine::SdkOptions::isOption("--ads-speed"));
  EXPECT_DOUBLE_EQ(o.adsLatency, before.adsLatency);
  EXPECT_EQ(o.consent, before.consent);
  EXPECT_EQ(o.adsFill, before.adsFill);
  EXPECT_EQ(o.appServices, before.appServices);
}

TEST(AdsOptions, FormatAndCallNamesRoundTrip) {
  for (int i = 0; i < ads::kFormatCount; ++i) {
    // The cast relies on the formats being numbered from 0 without gaps up to kFormatCount, so the
    // loop covers a newly added format too.
    const auto f = static_cast<Format>(i);
    EXPECT_EQ(engine::parseFormat(ads::formatName(f)), f);
  }
  for (AdCall c : {AdCall::initialize, AdCall::load, AdCall::show, AdCall::hide, AdCall::destroy})
    EXPECT_EQ(engine::parseAdCall(engine::callName(c)), c);
  EXPECT_EQ(ads::formatName(Format::rewardedInterstitial), "rewarded_interstitial");
  EXPECT_EQ(ads::positionName(Position::bottomRight), "bottom_right");
  EXPECT_EQ(ads::sizeName(ads::SizeKind::mediumRectangle), "medium_rectangle");
  // Names are matched with their case, so the capital letter gives an empty result and not the
  // banner format.
  EXPECT_FALSE(engine::parseFormat("Banner"));
}

}  // namespace
}  // namespace mh
