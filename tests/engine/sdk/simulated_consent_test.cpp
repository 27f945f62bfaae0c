// The simulated consent service: every outcome, the decision kept in the data folder, the
// form presenter of the desktop build, and calls at the wrong moment.
#include "engine/sdk/internal/simulated_consent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "engine/sdk/consent_service.h"
#include "engine/sdk/internal/sdk_options.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using consent::ErrorCode;
using engine::ConsentDecision;
using engine::ConsentOutcome;

/// A callback's result: not yet called, or called with an error or none.
struct Result {
  // Kept apart from `error`, since an empty error alone could mean either success or no call yet.
  bool called = false;
  std::optional<consent::ConsentError> error;

  // The callback holds a pointer to this Result, which must therefore stay alive and in place
  // until the service has called it.
  consent::Completion callback() {
    return [this](std::optional<consent::ConsentError> e) {
      called = true;
      error = std::move(e);
    };
  }
};

class Consent : public ::testing::Test {
 protected:
  std::filesystem::path dataDir() const { return engine.dir() / "data"; }

  // Makes the new service the current one, so consent::service() reaches it. A test that wants a
  // file in the data folder puts it there before calling this.
  std::unique_ptr<engine::SimulatedConsent> makeService(ConsentOutcome outcome) {
    auto s = std::make_unique<engine::SimulatedConsent>(dataDir());
    s->setOutcome(outcome);
    s->makeCurrent();
    return s;
  }

  /// The game's start-up flow: fresh information, then the form if that succeeded.
  void runFlow(Result& info, Result& form, consent::RequestParameters parameters = {}) {
    consent::service().requestInfoUpdate(parameters, info.callback());
    EXPECT_FALSE(info.called) << "the callback ran inside the call";
    // One frame is enough to deliver the information result. The form gets a tenth of a second of
    // frames below.
    engine->runFrame();
    ASSERT_TRUE(info.called);
    // Leaves `form` untouched: not called and without an error. That is why the infoError case
    // expects no form error.
    if (info.error) return;
    consent::service().loadAndShowFormIfRequired(form.callback());
    EXPECT_FALSE(form.called) << "the callback ran inside the call";
    engine.runSeconds(0.1);
    ASSERT_TRUE(form.called);
  }

  // Gives the raw bytes, newline included, or an empty string if there is no file.
  std::string storedText() const {
    std::ifstream in(engine::SimulatedConsent::decisionFile(dataDir()));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  test::TestEngine engine;
};

// An empty optional means that the step must report no error.
struct OutcomeCase {
  ConsentOutcome outcome;
  std::optional<ErrorCode> infoError;
  std::optional<ErrorCode> formError;
  bool canRequestAds;
  ConsentDecision decision;
};

class ConsentOutcomes : public Consent, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ConsentOutcomes, TheFlowEndsAsTheOutcomeSays) {
  const OutcomeCase& c = GetParam();
  auto service = makeService(c.outcome);
  Result info, form;
  runFlow(info, form);
  // Comparing presence first makes the dereference below valid, and it also catches an error that
  // was not expected.
  ASSERT_EQ(info.error.has_value(), c.infoError.has_value());
  if (c.infoError) {
    EXPECT_EQ(info.error->code, *c.infoError);
  }
  ASSERT_EQ(form.error.has_value(), c.formError.has_value());
  if (c.formError) {
    EXPECT_EQ(form.error->code, *c.formError);
  }
  EXPECT_EQ(consent::service().canRequestAds(), c.canRequestAds);
  EXPECT_EQ(service->decision(), c.decision);
  EXPECT_FALSE(service->formShowing());

  // What was answered is kept; what was not answered leaves no file.
  const auto reopened = std::make_unique<engine::SimulatedConsent>(dataDir());
  // This second service has no outcome set and has run no flow, so its decision can come only from
  // the data folder.
  EXPECT_EQ(reopened->decision(), c.decision);
}

// notRequired and infoError both end with no decision, yet only notRequired allows ads: permission
// does not follow from the stored decision alone.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ConsentOutcomes,
    ::testing::Values(
        OutcomeCase{ConsentOutcome::notRequired, {}, {}, true, ConsentDecision::none},
        OutcomeCase{ConsentOutcome::obtained, {}, {}, true, ConsentDecision::obtained},
        OutcomeCase{ConsentOutcome::refused, {}, {}, false, ConsentDecision::refused},
        OutcomeCase{
            ConsentOutcome::infoError, ErrorCode::networkError, {}, false, ConsentDecision::none},
        OutcomeCase{ConsentOutcome::formError,
                    {},
                    ErrorCode::formUnavailable,
                    false,
                    ConsentDecision::none}),
    [](const auto& p) { return std::string(engine::outcomeName(p.param.outcome)); });

TEST_F(Consent, AnAnswerIsKeptAndTheFormIsNotAskedAgain) {
  {
    auto first = makeService(ConsentOutcome::obtained);
    Result info, form;
    runFlow(info, form);
  }
  // The file holds the decision's name and a newline, nothing more.
  EXPECT_EQ(storedText(), "obtained\n");

  // The next run would refuse if asked; it is not asked.
  auto second = makeService(ConsentOutcome::refused);
  int presented = 0;
  // This presenter counts but never answers. If the form were shown, runFlow would fail as well,
  // because the form's callback would not arrive.
  second->setFormPresenter([&](const engine::SimulatedConsent::FormAnswer&) { ++presented; });
  Result info, form;
  runFlow(info, form);
  EXPECT_FALSE(form.error);
  EXPECT_EQ(presented, 0);
  EXPECT_TRUE(consent::service().canRequestAds());
  EXPECT_EQ(second->decision(), ConsentDecision::obtained);
}

TEST_F(Consent, ADamagedDecisionFileCountsAsNoAnswerAndIsLogged) {
  std::filesystem::create_directories(dataDir());
  // A control byte inside an otherwise valid word. The hex escape ends before the "n", which is
  // not a hex digit, so the byte is 1.
  std::ofstream(engine::SimulatedConsent::decisionFile(dataDir())) << "obtai\x01ned";
  auto service = makeService(ConsentOutcome::refused);
  EXPECT_EQ(service->decision(), ConsentDecision::none);
  EXPECT_TRUE(engine.loggedError("is damaged"));
  EXPECT_FALSE(consent::service().canRequestAds());

  Result info, form;
  // The damaged file must not block a new answer: the form is asked and its result replaces the
  // file.
  runFlow(info, form);
  EXPECT_EQ(service->decision(), ConsentDecision::refused);
  EXPECT_EQ(storedText(), "refused\n");
}

TEST_F(Consent, ADecisionThatCannotBeStoredHoldsForTheRun) {
  // A plain file where the data folder should be: nothing can be written below it.
  std::ofstream(engine.dir() / "blocked") << "x";
  // Built by hand because makeService always uses dataDir(). "blocked" is a plain file, so no
  // folder can be created beneath it.
  engine::SimulatedConsent service(engine.dir() / "blocked" / "data");
  service.setOutcome(ConsentOutcome::obtained);
  service.makeCurrent();
  Result info, form;
  runFlow(info, form);
  EXPECT_FALSE(form.error);
  // The answer counts in memory although storing it failed, and the flow reports no form error for
  // that.
  EXPECT_TRUE(service.canRequestAds());
  EXPECT_TRUE(engine.loggedError("holds for this run only"));
}

// What may be found at the decision's place in the data folder, or at a temporary name beside
// it: each is answered with one error and never written through.
struct PlantedCase {
  const char* name;                                         // test name
  std::function<void(const std::filesystem::path&)> plant;  // puts it in the data folder
  const char* error;                                        // the error on reading; "" for none
};

class PlantedInTheDataFolder : public Consent, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedInTheDataFolder, CountsAsNoAnswerAndTheAnswerNeverGoesThroughIt) {
  const auto folder = dataDir();
  std::filesystem::create_directories(folder);
  const auto target = engine.dir() / "someone-elses-file";
  // The target holds a valid "obtained" while the service is set to refuse. Reading through a link
  // would show up as a consent, and writing through it would change this text.
  std::ofstream(target) << "obtained\n";
  GetParam().plant(folder);
  auto service = makeService(ConsentOutcome::refused);
  EXPECT_EQ(service->decision(), ConsentDecision::none);
  const std::string expected = GetParam().error;
  // Exactly one error, so a planted file may not be reported again each time the decision is
  // looked at.
  EXPECT_EQ(engine.errors().size(), expected.empty() ? 0u : 1u);
  if (!expected.empty()) {
    EXPECT_TRUE(engine.loggedError(expected)) << engine.errors().front();
  }

  Result info, form;
  runFlow(info, form);
  EXPECT_EQ(service->decision(), ConsentDecision::refused);
  std::ifstream in(target);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "obtained\n") << "the link's target is untouched";
  const auto file = engine::SimulatedConsent::decisionFile(folder);
  // symlink_status looks at the entry itself. Plain status would follow a link to a regular file
  // and pass wrongly.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
  EXPECT_EQ(storedText(), "refused\n");
  EXPECT_EQ(engine::SimulatedConsent(folder).decision(), ConsentDecision::refused);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The dash matters: the planted "consent-decision.tmp" does not match this prefix, so only
    // temporary files with a suffix after the dash count as left behind.
    EXPECT_FALSE(entry.path().filename().string().starts_with("consent-decision.tmp-"))
        << "left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedInTheDataFolder,
    ::testing::Values(
        PlantedCase{"LinkAtTheDecision",
                    [](const std::filesystem::path& folder) {
                      // The data folder lies directly in engine.dir(), so going up one level
                      // reaches the target file the test wrote.
                      std::filesystem::create_symlink(folder / ".." / "someone-elses-file",
                                                      folder / "consent-decision");
                    },
                    "is a symbolic link, which the game never follows"},
        PlantedCase{"LinkAtTheOldTemporaryName",
                    [](const std::filesystem::path& folder) {
                      // No error is expected here, as the link does not sit at the decision's own
                      // name. The test still checks that the target stays unchanged.
                      std::filesystem::create_symlink(folder / ".." / "someone-elses-file",
                                                      folder / "consent-decision.tmp");
                    },
                    ""},
        PlantedCase{"PipeAtTheDecision",
                    [](const std::filesystem::path& folder) {
                      // Opening a pipe for reading normally blocks until someone opens it for
                      // writing, so a service that simply opened the file would hang the test.
                      ASSERT_EQ(mkfifo((folder / "consent-decision").c_str(), 0600), 0);
                    },
                    "is not a regular file"},
        PlantedCase{"OversizedFile",
                    [](const std::filesystem::path& folder) {
                      // 1 << 20 is 1048576 bytes, far more than any decision's name needs.
                      std::ofstream(folder / "consent-decision") << std::string(1 << 20, 'o');
                    },
                    "is damaged"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Consent, TheDesktopFormWaitsForTheUsersAnswer) {
  auto service = makeService(ConsentOutcome::refused);  // the dialog's answer wins
  engine::SimulatedConsent::FormAnswer answer;
  // Keeps the answer function instead of calling it, which leaves the form open for as long as the
  // test likes.
  service->setFormPresenter([&](engine::SimulatedConsent::FormAnswer a) { answer = std::move(a); });
  Result info, form;
  consent::service().requestInfoUpdate({}, info.callback());
  engine->runFrame();
  consent::service().loadAndShowFormIfRequired(form.callback());
  // No frame has run since the request, so the presenter must be called inside
  // loadAndShowFormIfRequired, unlike the completion callback.
  ASSERT_TRUE(answer);
  EXPECT_TRUE(service->formShowing());

  Result again;
  // A second request while the form is open fails with invalidOperation and must not complete or
  // replace the first one, which stays pending through a full second of frames.
  consent::service().loadAndShowFormIfRequired(again.callback());
  engine.runSeconds(1);
  EXPECT_FALSE(form.called) << "the form completed before the user answered";
  ASSERT_TRUE(again.called);
  EXPECT_EQ(again.error->code, ErrorCode::invalidOperation);

  // true means consent: the decision becomes obtained even though the service's own outcome is
  // refused.
  answer(true);
  EXPECT_FALSE(form.called) << "the callback ran inside the answer";
  engine->runFrame();
  ASSERT_TRUE(form.called);
  EXPECT_FALSE(form.error);
  EXPECT_TRUE(consent::service().canRequestAds());
  EXPECT_FALSE(service->formShowing());

  // The late second answer is logged and otherwise ignored, so the stored consent is not turned
  // into a refusal.
  answer(false);
  EXPECT_TRUE(engine.loggedError("answered twice"));
  EXPECT_EQ(service->decision(), ConsentDecision::obtained);
}

TEST_F(Consent, TheFormNeedsFreshInformationFirst) {
  auto service = makeService(ConsentOutcome::obtained);
  Result form;
  // Skips requestInfoUpdate on purpose. The error arrives through the callback in the next frame,
  // and no decision is made even though the outcome would be obtained.
  consent::service().loadAndShowFormIfRequired(form.callback());
  engine->runFrame();
  ASSERT_TRUE(form.called);
  ASSERT_TRUE(form.error);
  EXPECT_EQ(form.error->code, ErrorCode::invalidOperation);
  EXPECT_EQ(service->decision(), ConsentDecision::none);
}

TEST_F(Consent, AUserUnderTheAgeOfConsentIsNotAsked) {
  auto service = makeService(ConsentOutcome::refused);
  int presented = 0;
  service->setFormPresenter([&](const engine::SimulatedConsent::FormAnswer&) { ++presented; });
  Result info, form;
  // The outcome is refused, so ads can be allowed at the end only because the flag made the form
  // unnecessary.
  runFlow(info, form, {.underAgeOfConsent = true});
  EXPECT_FALSE(form.error);
  EXPECT_EQ(presented, 0);
  EXPECT_TRUE(consent::service().canRequestAds());
}

TEST_F(Consent, AnEarlierConsentStillCountsWhenTheInformationCannotBeFetched) {
  {
    auto first = makeService(ConsentOutcome::obtained);
    Result info, form;
    runFlow(info, form);
  }
  // Uses the same data folder as `first`, whose stored consent is the only source of permission
  // here, since the failed update ends the flow before any form.
  auto offline = makeService(ConsentOutcome::infoError);
  Result info, form;
  runFlow(info, form);
  ASSERT_TRUE(info.error);
  EXPECT_TRUE(consent::service().canRequestAds());
}

TEST(ConsentOptions, EveryOutcomeHasItsNameAndAnUnknownOneListsThem) {
  for (auto o : {ConsentOutcome::notRequired, ConsentOutcome::obtained, ConsentOutcome::refused,
                 ConsentOutcome::infoError, ConsentOutcome::formError}) {
    // parseConsent gives an optional value, and an empty one is unequal to any outcome, so a name
    // that fails to parse fails here too.
    EXPECT_EQ(engine::parseConsent(engine::outcomeName(o)).value, o);
  }
  // Differs from a valid name only in its capital letter, which shows that names are matched by
  // case.
  const auto bad = engine::parseConsent("Obtained");
  EXPECT_FALSE(bad.value);
  EXPECT_NE(bad.error.find("not_required, obtained, refused, info_error, form_error"),
            std::string::npos)
      << bad.error;
}

}  // namespace
}  // namespace mh
