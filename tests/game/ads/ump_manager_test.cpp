// The consent start-up: each consent outcome and what follows from it, and answers that
// arrive after the splash scene carrying the component has gone.
#include "game/ads/ump_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/scenes.h"
#include "game/ads/ads_world.h"

namespace mh {
namespace {

using engine::AdCall;
using engine::ConsentOutcome;
using nlohmann::json;

json splashScene() {
  return json::parse(R"({"objects": [
    {"name": "Ads", "components": [{"type": "AdsManager", "ShowTestAds": true}]},
    {"name": "Consent", "components": [{"type": "UmpManager"}]}
  ]})");
}

json plainScene(const std::string& name) {
  return json{{"objects", json::array({json{{"name", name}}})}};
}

struct OutcomeCase {
  ConsentOutcome outcome;
  bool adsStarted;
  const char* sceneAfter;  // the active scene once the flow is over
  const char* error;       // a fragment of the error logged, or nullptr for none
};

class UmpConsentOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(UmpConsentOutcomes, OnlyConsentThatAllowsAdsStartsTheAdService) {
  const OutcomeCase c = GetParam();
  test::AdsWorld world;
  world.consent().setOutcome(c.outcome);
  world.setBuild(
      {{"Splash", splashScene()}, {"Next", plainScene("N")}, {"Third", plainScene("T")}});
  world.loadNow("Splash");
  world.runSeconds(3);

  EXPECT_EQ(world.calls(AdCall::initialize).size(), c.adsStarted ? 1u : 0u);
  EXPECT_EQ(scenes::activeName(), c.sceneAfter);
  if (c.error) {
    EXPECT_TRUE(world.loggedError(c.error)) << "expected an error with: " << c.error;
  } else {
    EXPECT_TRUE(world.errors().empty()) << world.errors().front();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UmpConsentOutcomes,
    ::testing::Values(OutcomeCase{ConsentOutcome::notRequired, true, "Splash", nullptr},
                      OutcomeCase{ConsentOutcome::obtained, true, "Splash", nullptr},
                      OutcomeCase{ConsentOutcome::refused, false, "Splash", nullptr},
                      OutcomeCase{ConsentOutcome::infoError, false, "Next",
                                  "consent information could not be updated"},
                      OutcomeCase{ConsentOutcome::formError, false, "Splash",
                                  "consent form failed"}),
    [](const auto& p) { return std::string(engine::outcomeName(p.param.outcome)); });

TEST(ConsentStartUp, AnInformationErrorLeavesScenesRequestsStillGoingToTheUnstartedService) {
  test::AdsWorld world;
  world.consent().setOutcome(ConsentOutcome::infoError);
  world.setBuild({{"Splash", splashScene()}, {"Next", plainScene("N")}});
  world.loadNow("Splash");
  world.runSeconds(1);
  ASSERT_EQ(scenes::activeName(), "Next");

  AdsManager::instance->showAdMobBannerTop();
  AdsManager::instance->showAdmobInterstitial();
  world.runSeconds(3);
  EXPECT_TRUE(world.calls(AdCall::initialize).empty());
  EXPECT_EQ(world.calls(AdCall::load, ads::Format::banner).size(), 1u);
  EXPECT_EQ(world.calls(AdCall::load, ads::Format::interstitial).size(), 5u);
}

TEST(ConsentStartUp, AFormAnsweredAfterTheSplashHasGoneStillStartsTheLongLivedManager) {
  test::AdsWorld world;
  world.consent().setOutcome(ConsentOutcome::obtained);
  engine::SimulatedConsent::FormAnswer answer;
  world.consent().setFormPresenter(
      [&](engine::SimulatedConsent::FormAnswer a) { answer = std::move(a); });
  world.setBuild({{"Splash", splashScene()}, {"Next", plainScene("N")}});
  world.loadNow("Splash");
  ASSERT_TRUE(world.runUntil([&] { return world.consent().formShowing(); }, 2));

  world.loadNow("Next");  // the splash and its consent component go
  world.runFrames(2);
  ASSERT_TRUE(answer);
  answer(true);
  world.runSeconds(0.5);
  EXPECT_EQ(world.calls(AdCall::initialize).size(), 1u);
}

TEST(ConsentStartUp, AnInformationAnswerAfterTheComponentHasGoneDoesNothing) {
  test::AdsWorld world;
  world.consent().setOutcome(ConsentOutcome::infoError);
  world.setBuild(
      {{"Splash", splashScene()}, {"Next", plainScene("N")}, {"Third", plainScene("T")}});
  world.loadNow("Splash");
  UmpManager* ump = nullptr;
  world.engine().forEachObject([&](GameObject& o) {
    if (auto* u = o.getComponent<UmpManager>()) ump = u;
  });
  ASSERT_NE(ump, nullptr);
  ump->FuncStart();  // the request is out; its answer comes in the next frame
  world.loadNow("Next");

  world.runSeconds(1);
  EXPECT_EQ(scenes::activeName(), "Next") << "the splash's fallback load must not move the game on";
  EXPECT_TRUE(world.calls(AdCall::initialize).empty());
}

}  // namespace
}  // namespace mh
