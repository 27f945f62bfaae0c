#include "engine/sdk/internal/simulated_consent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// The longest decision file that can be sound ("obtained" or "refused" and a line end).
constexpr std::size_t kMaxDecisionBytes = 16;

std::string shown(const std::filesystem::path& path) {
  return "'" + log::excerpt(path.string()) + "'";
}

ConsentDecision noAnswer(const std::filesystem::path& file, const std::string& why) {
  log::error("consent decision file " + shown(file) + " " + why + "; counting it as no answer");
  return ConsentDecision::none;
}

// Opened without following a link, and without waiting on a pipe planted in its place.
ConsentDecision readDecision(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ConsentDecision::none;
    if (errno == ELOOP) return noAnswer(file, "is a symbolic link, which the game never follows");
    return noAnswer(file, std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat found {};
  char bytes[kMaxDecisionBytes + 1];
  ssize_t length = -1;
  const bool regular = ::fstat(fd, &found) == 0 && S_ISREG(found.st_mode);
  if (regular) length = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  if (!regular) return noAnswer(file, "is not a regular file");
  std::string content(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
  while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.pop_back();
  if (content == kObtained) return ConsentDecision::obtained;
  if (content == kRefused) return ConsentDecision::refused;
  return noAnswer(file, "is damaged (expected \"obtained\" or \"refused\")");
}

// Written to a fresh file of its own beside the decision (never through a link planted there,
// and never half a decision should the game stop mid-write), then renamed over it.
void writeDecision(const std::filesystem::path& file, ConsentDecision decision) {
  const auto fail = [&](const std::string& what) {
    log::error("could not store the consent decision as " + shown(file) + ": " + what +
               "; it holds for this run only");
  };
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string temporary = file.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return fail(std::string("cannot create a file beside it: ") + std::strerror(errno));
  const std::string text =
      std::string(decision == ConsentDecision::obtained ? kObtained : kRefused) + "\n";
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       ::fsync(fd) == 0;
  const int writeError = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    return fail(std::string("cannot write it: ") + std::strerror(writeError));
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    fail(std::strerror(renameError));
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

void SimulatedConsent::makeCurrent() noexcept { gCurrent = this; }

void SimulatedConsent::setOutcome(ConsentOutcome outcome) noexcept { state_->outcome = outcome; }
ConsentOutcome SimulatedConsent::outcome() const noexcept { return state_->outcome; }
void SimulatedConsent::setFormPresenter(FormPresenter presenter) {
  state_->presenter = std::move(presenter);
}
ConsentDecision SimulatedConsent::decision() const noexcept { return state_->decision; }
bool SimulatedConsent::formShowing() const noexcept { return state_->formShowing; }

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
