#pragma once
// The user-consent service as the game sees it: fetch fresh consent information, show the
// consent form when one is required and not yet answered, and say whether ads may be
// requested. Reach the live one with consent::service(). The player's answer is kept across
// runs, so the form is asked once.
//
// Every callback runs on the main thread, in a frame after the call that caused it, never
// inside that call.

#include <functional>
#include <optional>
#include <string>

namespace mh::consent {

struct RequestParameters {
  bool underAgeOfConsent = false;  ///< the user is under the age of consent: no form is shown
};

enum class ErrorCode {
  internalError,     ///< the service failed on its own side
  networkError,      ///< the consent information could not be fetched
  invalidOperation,  ///< the call came at the wrong moment (see each call)
  formUnavailable,   ///< the form could not be loaded
};

struct ConsentError {
  ErrorCode code = ErrorCode::internalError;
  std::string message;  ///< for the log
};

/// Runs with the error, or with none on success.
using Completion = std::function<void(std::optional<ConsentError> error)>;

class ConsentService {
 public:
  ConsentService() = default;
  ConsentService(const ConsentService&) = delete;
  ConsentService& operator=(const ConsentService&) = delete;
  virtual ~ConsentService() = default;

  /// Fetches whether consent is required where the user is.
  virtual void requestInfoUpdate(const RequestParameters& parameters, Completion onDone) = 0;
  /// Shows the consent form if consent is required and not yet answered, and completes when
  /// the user has answered (at once when no form is needed). Before a successful
  /// requestInfoUpdate, or while the form is up, it completes with invalidOperation.
  virtual void loadAndShowFormIfRequired(Completion onDone) = 0;
  /// Whether ads may be requested: consent is not required, or it was given.
  [[nodiscard]] virtual bool canRequestAds() const = 0;
};

/// The live consent service. Calling it when none is installed is a programmer's mistake:
/// it writes an error and aborts.
[[nodiscard]] ConsentService& service();

}  // namespace mh::consent
