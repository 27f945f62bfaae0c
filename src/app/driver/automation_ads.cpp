// The automation driver's ads command: settings of the simulated ad network, the record of
// the game's calls, what is on screen, and the player's part (closing, earning a reward).
#include "app/driver/automation_driver.h"
#include "app/driver/driver_command.h"
#include "engine/scene/internal/field_json.h"
#include "engine/sdk/internal/sdk_options.h"

namespace mh::app {
namespace {

using nlohmann::json;

json orNull(const std::optional<std::string_view>& v) { return v ? json(*v) : json(nullptr); }

json callValue(const engine::RecordedAdCall& c) {
  return {{"call", engine::callName(c.call)},
          {"format", orNull(c.format ? std::optional(ads::formatName(*c.format)) : std::nullopt)},
          {"adUnit", c.call == engine::AdCall::initialize ? json(nullptr) : json(c.adUnit)},
          {"size", orNull(c.size ? std::optional(ads::sizeName(c.size->kind)) : std::nullopt)},
          {"width", c.size ? json(c.size->width) : json(nullptr)},
          {"position",
           orNull(c.position ? std::optional(ads::positionName(*c.position)) : std::nullopt)},
          {"t", c.time}};
}

engine::AdCallFilter callFilter(const json& v) {
  engine::AdCallFilter filter;
  if (v == true) return filter;
  if (!v.is_object()) {
    throw DriverError(
        "ads: requests: expected true or {\"since\": t, \"call\": c, \"format\": f}, "
        "found " +
        engine::describeJson(v));
  }
  for (const auto& [key, item] : v.items()) {
    if (key == "since") {
      if (!item.is_number() || !std::isfinite(item.get<double>())) {
        throw DriverError("ads: requests: since: expected a game time, found " +
                          engine::describeJson(item));
      }
      filter.since = item.get<double>();
    } else if (key == "call") {
      filter.call = item.is_string() ? engine::parseAdCall(item.get<std::string>()) : std::nullopt;
      if (!filter.call) {
        throw DriverError(
            "ads: requests: call: expected initialize, load, show, hide or destroy, "
            "found " +
            engine::describeJson(item));
      }
    } else if (key == "format") {
      filter.format =
          item.is_string() ? engine::parseFormat(item.get<std::string>()) : std::nullopt;
      if (!filter.format) {
        throw DriverError(
            "ads: requests: format: expected banner, interstitial, rewarded, "
            "rewarded_interstitial or app_open, found " +
            engine::describeJson(item));
      }
    } else {
      throw DriverError("ads: requests: unknown field \"" + key +
                        "\" (it takes since, call, format)");
    }
  }
  return filter;
}

json onScreenValue(const engine::OnScreenAds& screen) {
  json banners = json::array();
  for (const auto& b : screen.banners) {
    banners.push_back({{"adUnit", b.view.adUnit},
                       {"size", ads::sizeName(b.view.size)},
                       {"width", b.view.width},
                       {"position", ads::positionName(b.view.position)}});
  }
  json full = nullptr;
  if (screen.fullScreen) {
    full = {{"format", ads::formatName(screen.fullScreen->format)},
            {"adUnit", screen.fullScreen->adUnit}};
  }
  return {{"fullScreen", full}, {"banners", banners}};
}

void requireTrue(const Command& c, const char* key) {
  if (c.require(key) != true) throw c.wrong(key, "true");
}

}  // namespace

AutomationDriver::Reply AutomationDriver::ads(const Command& c) {
  static const char* kKeys[] = {"fill", "latency", "requests", "onScreen", "close", "reward"};
  const char* key = nullptr;
  for (const char* k : kKeys) {
    if (!c.has(k)) continue;
    if (key)
      throw DriverError(std::string("ads: give one of fill, latency, requests, onScreen, "
                                    "close, reward; found ") +
                        key + " and " + k);
    key = k;
  }
  if (!key) {
    throw DriverError("ads: give one of fill, latency, requests, onScreen, close, reward");
  }
  if (!ads_) throw GameFailed("ads: no simulated ad network is running");
  const std::string_view k = key;
  if (k == "fill") {
    const auto fill = engine::parseAdsFill(c.string("fill"));
    if (!fill.value) throw DriverError("ads: fill: " + fill.error);
    ads_->setFill(*fill.value);
    return json::object();
  }
  if (k == "latency") {
    ads_->setLatency(c.number("latency", 0, 1e9));
    return json::object();
  }
  if (k == "requests") {
    json calls = json::array();
    for (const auto& call : ads_->calls(callFilter(c.require("requests"))))
      calls.push_back(callValue(call));
    return {{"value", calls}};
  }
  requireTrue(c, key);
  if (k == "onScreen") return {{"value", onScreenValue(ads_->onScreen())}};
  if (k == "close") {
    if (!ads_->onScreen().fullScreen)
      throw GameFailed("ads: close: no full-screen ad is on screen");
    ads_->closeFullScreen();
    return json::object();
  }
  const auto screen = ads_->onScreen();
  const bool rewarded =
      screen.fullScreen && (screen.fullScreen->format == ads::Format::rewarded ||
                            screen.fullScreen->format == ads::Format::rewardedInterstitial);
  if (!rewarded) {
    throw GameFailed("ads: reward: no rewarded or rewarded-interstitial ad is on screen");
  }
  if (!ads_->earnReward()) throw GameFailed("ads: reward: the reward was already earned");
  return json::object();
}

}  // namespace mh::app
