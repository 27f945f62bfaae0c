#pragma once
// The simulated consent service behind consent::service(). What the consent information
// says, and what the user answers on the form, are settings (the outcome); the answer is
// kept in the data folder, so that the form is asked only while consent is required and
// not yet answered. A damaged decision file, or anything else in its place (a symbolic link,
// which is never followed, a folder, a pipe), counts as no answer (logged). The answer is
// written to a fresh file beside it and renamed over it.
//
// Headless, the form answers itself with the outcome's answer. The desktop front-end sets a
// form presenter instead, draws a real dialog and reports the user's answer through it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/sdk/consent_service.h"

namespace mh::engine {

enum class ConsentOutcome {
  notRequired,  ///< consent is not required where the user is
  obtained,     ///< required; the user consents on the form
  refused,      ///< required; the user refuses on the form
  infoError,    ///< the consent information cannot be fetched
  formError,    ///< required; the form cannot be loaded
};
/// "not_required", "obtained", "refused", "info_error" or "form_error".
[[nodiscard]] std::string_view outcomeName(ConsentOutcome outcome) noexcept;

/// The user's answer on the form, as kept across runs.
enum class ConsentDecision { none, obtained, refused };

class SimulatedConsent final : public consent::ConsentService {
 public:
  /// Reports the user's answer; call it once, on the main thread.
  using FormAnswer = std::function<void(bool consented)>;
  /// Puts the form in front of the user (on the main thread); the user's answer goes to
  /// `answer`, now or in a later frame.
  using FormPresenter = std::function<void(FormAnswer answer)>;

  /// Reads the decision kept in `dataDir`.
  explicit SimulatedConsent(const std::filesystem::path& dataDir);
  ~SimulatedConsent() override;

  /// Makes consent::service() answer this service (until another is made current or it dies).
  void makeCurrent() noexcept;

  // --- settings --------------------------------------------------------------------------------
  /// Applies from the next call on (default notRequired).
  void setOutcome(ConsentOutcome outcome) noexcept;
  [[nodiscard]] ConsentOutcome outcome() const noexcept;
  /// Empty (the default): the form answers itself with the outcome's answer.
  void setFormPresenter(FormPresenter presenter);

  // --- state -----------------------------------------------------------------------------------
  [[nodiscard]] ConsentDecision decision() const noexcept;
  /// The form is in front of the user, waiting for the answer.
  [[nodiscard]] bool formShowing() const noexcept;
  /// Where the decision is kept.
  [[nodiscard]] static std::filesystem::path decisionFile(const std::filesystem::path& dataDir);

  // --- consent::ConsentService ------------------------------------------------------------------
  void requestInfoUpdate(const consent::RequestParameters& parameters,
                         consent::Completion onDone) override;
  void loadAndShowFormIfRequired(consent::Completion onDone) override;
  [[nodiscard]] bool canRequestAds() const override;

  /// Shared with pending callbacks and form answers, which hold it weakly.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace mh::engine
