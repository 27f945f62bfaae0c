#include "engine/sdk/internal/simulated_consent.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace mh::engine {
namespace {

using consent::ConsentError;
using consent::ErrorCode;

consent::ConsentService* gCurrent = nullptr;

constexpr std::string_view kObtained = "obtained";
constexpr std::string_view kRefused = "refused";

ConsentDecision readDecision(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return ConsentDecision::none;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.pop_back();
  if (in && content == kObtained) return ConsentDecision::obtained;
  if (in && content == kRefused) return ConsentDecision::refused;
  log::error("consent decision file " + file.string() +
             " is damaged (expected \"obtained\" or \"refused\"); counting it as no answer");
  return ConsentDecision::none;
}

// Written beside the file and renamed over it, so that a crash mid-write never leaves
// half a decision behind.
void writeDecision(const std::filesystem::path& file, ConsentDecision decision) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << (decision == ConsentDecision::obtained ? kObtained : kRefused) << '\n';
    out.flush();
    if (!out) {
      log::error("could not write the consent decision to " + temporary.string() +
                 "; it holds for this run only");
      return;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    log::error("could not store the consent decision as " + file.string() + ": " + ec.message() +
               "; it holds for this run only");
  }
}

}  // namespace

struct SimulatedConsent::State {
  std::filesystem::path file;  // where the decision is kept
  ConsentOutcome outcome = ConsentOutcome::notRequired;
  ConsentDecision decision = ConsentDecision::none;
  std::optional<bool> required;  // from the latest successful information request
  bool formShowing = false;
  FormPresenter presenter;
};

namespace {

void complete(const consent::Completion& onDone, std::optional<ConsentError> error) {
  if (!onDone) return;
  postToMainThread([onDone, error = std::move(error)] { onDone(error); });
}

}  // namespace

std::string_view outcomeName(ConsentOutcome outcome) noexcept {
  switch (outcome) {
    case ConsentOutcome::notRequired:
      return "not_required";
    case ConsentOutcome::obtained:
      return "obtained";
    case ConsentOutcome::refused:
      return "refused";
    case ConsentOutcome::infoError:
      return "info_error";
    case ConsentOutcome::formError:
      return "form_error";
  }
  return "?";
}

SimulatedConsent::SimulatedConsent(const std::filesystem::path& dataDir)
    : state_(std::make_shared<State>()) {
  state_->file = decisionFile(dataDir);
  state_->decision = readDecision(state_->file);
}

SimulatedConsent::~SimulatedConsent() {
  if (gCurrent == this) gCurrent = nullptr;
}

void SimulatedConsent::makeCurrent() noexcept {
  gCurrent = this;
}

void SimulatedConsent::setOutcome(ConsentOutcome outcome) noexcept {
  state_->outcome = outcome;
}
ConsentOutcome SimulatedConsent::outcome() const noexcept {
  return state_->outcome;
}
void SimulatedConsent::setFormPresenter(FormPresenter presenter) {
  state_->presenter = std::move(presenter);
}
ConsentDecision SimulatedConsent::decision() const noexcept {
  return state_->decision;
}
bool SimulatedConsent::formShowing() const noexcept {
  return state_->formShowing;
}

std::filesystem::path SimulatedConsent::decisionFile(const std::filesystem::path& dataDir) {
  return dataDir / "consent-decision";
}

void SimulatedConsent::requestInfoUpdate(const consent::RequestParameters& parameters,
                                         consent::Completion onDone) {
  const ConsentOutcome outcome = state_->outcome;
  // Delivered later, like the callback, so that the state changes when the game hears of it.
  postToMainThread(
      [weak = std::weak_ptr<State>(state_), outcome, parameters, onDone = std::move(onDone)] {
        const auto state = weak.lock();
        if (!state) return;
        if (outcome == ConsentOutcome::infoError) {
          if (onDone)
            onDone(ConsentError{ErrorCode::networkError,
                                "the consent information could not be fetched"});
          return;
        }
        state->required = !parameters.underAgeOfConsent && outcome != ConsentOutcome::notRequired;
        if (onDone) onDone(std::nullopt);
      });
}

void SimulatedConsent::loadAndShowFormIfRequired(consent::Completion onDone) {
  State& s = *state_;
  if (!s.required) {
    return complete(onDone, ConsentError{ErrorCode::invalidOperation,
                                         "consent information was not requested successfully"});
  }
  if (s.formShowing) {
    return complete(onDone,
                    ConsentError{ErrorCode::invalidOperation, "the consent form is already up"});
  }
  if (!*s.required || s.decision != ConsentDecision::none) return complete(onDone, std::nullopt);
  if (s.outcome == ConsentOutcome::formError) {
    return complete(
        onDone, ConsentError{ErrorCode::formUnavailable, "the consent form could not be loaded"});
  }

  s.formShowing = true;
  FormAnswer answer = [weak = std::weak_ptr<State>(state_), onDone,
                       answered = std::make_shared<bool>(false)](bool consented) {
    const auto state = weak.lock();
    if (!state) return;
    if (*answered) {
      log::error("the consent form was answered twice; the first answer stands");
      return;
    }
    *answered = true;
    state->formShowing = false;
    state->decision = consented ? ConsentDecision::obtained : ConsentDecision::refused;
    writeDecision(state->file, state->decision);
    complete(onDone, std::nullopt);
  };
  if (s.presenter) {
    s.presenter(std::move(answer));
  } else {
    const bool consented = s.outcome == ConsentOutcome::obtained;
    postToMainThread([answer = std::move(answer), consented] { answer(consented); });
  }
}

bool SimulatedConsent::canRequestAds() const {
  const State& s = *state_;
  if (s.required && !*s.required) return true;
  return s.decision == ConsentDecision::obtained;
}

}  // namespace mh::engine

namespace mh::consent {

ConsentService& service() {
  if (!engine::gCurrent) {
    log::error("consent::service() called with no consent service installed");
    std::abort();
  }
  return *engine::gCurrent;
}

}  // namespace mh::consent
