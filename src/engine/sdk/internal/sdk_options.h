#pragma once
// The settings of the simulated SDKs as the command line, the automation driver and tests
// give them (defaults first):
//   --consent       not_required|obtained|refused|info_error|form_error
//   --ads-fill      all|none|FORMAT,...  the formats whose loads succeed, from banner,
//                   interstitial, rewarded, rewarded_interstitial, app_open
//   --ads-latency   0.1   game seconds from a load to its result (finite, >= 0)
//   --app-services  available|unavailable_disabled|unavailable_invalid|unavailable_missing|
//                   unavailable_permission|unavailable_updating|unavailable_other
// A value that is not valid is rejected with a message that lists the valid ones.

#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/internal/simulated_ad_network.h"
#include "engine/sdk/internal/simulated_app_services.h"
#include "engine/sdk/internal/simulated_consent.h"

namespace mh::engine {

/// A parsed value, or why the text was not one (naming the valid values).
template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;  ///< set when `value` is empty
};

[[nodiscard]] Parsed<ConsentOutcome> parseConsent(std::string_view text);
[[nodiscard]] Parsed<AdsFill> parseAdsFill(std::string_view text);
[[nodiscard]] Parsed<double> parseAdsLatency(std::string_view text);
[[nodiscard]] Parsed<appservices::DependencyStatus> parseAppServices(std::string_view text);
/// A format by its name ("rewarded_interstitial").
[[nodiscard]] std::optional<ads::Format> parseFormat(std::string_view text);
/// A recorded call by its name ("load").
[[nodiscard]] std::optional<AdCall> parseAdCall(std::string_view text);

struct SdkOptions {
  /// Whether `option` ("--ads-fill") is one of the four options.
  [[nodiscard]] static bool isOption(std::string_view option) noexcept;
  /// Takes the value of one option. An unknown option or a value that is not valid leaves
  /// every setting as it was and gives false, with `error` saying what was wrong.
  bool set(std::string_view option, std::string_view value, std::string& error);
  /// Gives the settings to the simulated SDKs.
  void applyTo(SimulatedAdNetwork& network, SimulatedConsent& consent,
               SimulatedAppServices& appServices) const;

  ConsentOutcome consent = ConsentOutcome::notRequired;  ///< --consent
  AdsFill adsFill = AdsFill::all();                      ///< --ads-fill
  double adsLatency = 0.1;                               ///< --ads-latency, game s, >= 0
  appservices::DependencyStatus appServices = appservices::DependencyStatus::available;
  ///< --app-services
};

}  // namespace mh::engine
