#include "engine/sdk/internal/sdk_options.h"

#include <array>
#include <charconv>
#include <cmath>

namespace mh::engine {
namespace {

constexpr std::array kConsentOutcomes = {ConsentOutcome::notRequired, ConsentOutcome::obtained,
                                         ConsentOutcome::refused, ConsentOutcome::infoError,
                                         ConsentOutcome::formError};
constexpr std::array kFormats = {ads::Format::banner, ads::Format::interstitial,
                                 ads::Format::rewarded, ads::Format::rewardedInterstitial,
                                 ads::Format::appOpen};
constexpr std::array kStatuses = {appservices::DependencyStatus::available,
                                  appservices::DependencyStatus::unavailableDisabled,
                                  appservices::DependencyStatus::unavailableInvalid,
                                  appservices::DependencyStatus::unavailableMissing,
                                  appservices::DependencyStatus::unavailablePermission,
                                  appservices::DependencyStatus::unavailableUpdating,
                                  appservices::DependencyStatus::unavailableOther};
constexpr std::array kCalls = {AdCall::initialize, AdCall::load, AdCall::show, AdCall::hide,
                               AdCall::destroy};

template <class Values, class NameOf>
std::string listNames(const Values& values, NameOf nameOf) {
  std::string out;
  for (const auto& v : values) {
    if (!out.empty()) out += ", ";
    out += nameOf(v);
  }
  return out;
}

template <class Values, class NameOf>
auto byName(const Values& values, NameOf nameOf, std::string_view text)
    -> std::optional<typename Values::value_type> {
  for (const auto& v : values)
    if (nameOf(v) == text) return v;
  return std::nullopt;
}

template <class Values, class NameOf>
auto parseName(const Values& values, NameOf nameOf, std::string_view text)
    -> Parsed<typename Values::value_type> {
  if (auto v = byName(values, nameOf, text)) return {v, {}};
  return {std::nullopt, "unknown value \"" + std::string(text) +
                            "\"; valid values: " + listNames(values, nameOf)};
}

}  // namespace

Parsed<ConsentOutcome> parseConsent(std::string_view text) {
  return parseName(kConsentOutcomes, outcomeName, text);
}

Parsed<appservices::DependencyStatus> parseAppServices(std::string_view text) {
  return parseName(kStatuses, appservices::statusName, text);
}

std::optional<ads::Format> parseFormat(std::string_view text) {
  return byName(kFormats, ads::formatName, text);
}

std::optional<AdCall> parseAdCall(std::string_view text) { return byName(kCalls, callName, text); }

Parsed<AdsFill> parseAdsFill(std::string_view text) {
  if (text == "all") return {AdsFill::all(), {}};
  if (text == "none") return {AdsFill::none(), {}};
  AdsFill fill;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const auto format = parseFormat(item);
    if (!format) {
      return {std::nullopt, "unknown format \"" + std::string(item) + "\" in \"" +
                                std::string(text) +
                                "\"; valid values: all, none, or a comma-separated list of " +
                                listNames(kFormats, ads::formatName)};
    }
    fill.set(*format, true);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {fill, {}};
}

Parsed<double> parseAdsLatency(std::string_view text) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, seconds);
  if (ec != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0) {
    return {std::nullopt,
            "\"" + std::string(text) + "\" is not a number of game seconds >= 0 (for example 0.1)"};
  }
  return {seconds, {}};
}

bool SdkOptions::isOption(std::string_view option) noexcept {
  return option == "--consent" || option == "--ads-fill" || option == "--ads-latency" ||
         option == "--app-services";
}

bool SdkOptions::set(std::string_view option, std::string_view value, std::string& error) {
  const auto take = [&](auto parsed, auto& field) {
    if (!parsed.value) {
      error = std::string(option) + ": " + parsed.error;
      return false;
    }
    field = *parsed.value;
    return true;
  };
  if (option == "--consent") return take(parseConsent(value), consent);
  if (option == "--ads-fill") return take(parseAdsFill(value), adsFill);
  if (option == "--ads-latency") return take(parseAdsLatency(value), adsLatency);
  if (option == "--app-services") return take(parseAppServices(value), appServices);
  error = "unknown option " + std::string(option) +
          "; the SDK options are --consent, --ads-fill, --ads-latency, --app-services";
  return false;
}

void SdkOptions::applyTo(SimulatedAdNetwork& network, SimulatedConsent& consentService,
                         SimulatedAppServices& appServicesSdk) const {
  network.setFill(adsFill);
  network.setLatency(adsLatency);
  consentService.setOutcome(consent);
  appServicesSdk.setDependencyStatus(appServices);
}

}  // namespace mh::engine
