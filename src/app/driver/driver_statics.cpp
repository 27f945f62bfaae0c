#include "app/driver/driver_statics.h"

#include <climits>
#include <cmath>

#include "app/driver/driver_error.h"
#include "app/driver/value_reader.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/vehicle_input.h"
#include "engine/scene/internal/field_json.h"
#include "engine/services/app.h"

namespace mh::app {
namespace {

using nlohmann::json;

double number(const json& v, const char* what, double min, double max) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
      v.get<double>() > max) {
    throw DriverError(std::string("expected ") + what + ", found " + engine::describeJson(v));
  }
  return v.get<double>();
}

const DriverStatic kStatics[] = {
    {"AudioListener", "volume", [](engine::Engine& e) -> json { return e.app().listenerVolume; },
     [](engine::Engine& e, const json& v) {
       e.app().listenerVolume = static_cast<float>(number(v, "a volume from 0 to 1", 0, 1));
     }},
    {"Time", "timeScale", [](engine::Engine& e) -> json { return e.timeScale(); },
     [](engine::Engine& e, const json& v) {
       e.setTimeScale(static_cast<float>(number(v, "a time scale from 0 to 100", 0, 100)));
     }},
    {"Time", "time", [](engine::Engine& e) -> json { return e.time(); }, nullptr},
    {"Scene", "active",
     [](engine::Engine& e) -> json {
       return {{"name", e.scenes().activeName()}, {"buildIndex", e.scenes().activeIndex()}};
     },
     nullptr},
    {"Scene", "sky", [](engine::Engine& e) -> json { return materialValue(e.app().sky.get()); },
     nullptr},
    {"Controls", "mode",
     [](engine::Engine&) -> json { return controls::modeName(controls::mode()); },
     [](engine::Engine&, const json& v) {
       const auto mode = v.is_string() ? controls::parseMode(v.get<std::string>()) : std::nullopt;
       if (!mode) {
         throw DriverError("expected \"buttons\", \"tilt\" or \"wheel\", found " +
                           engine::describeJson(v));
       }
       controls::setMode(*mode);
     }},
    {"Screen", "sleepTimeout",
     [](engine::Engine& e) -> json {
       const int t = e.app().sleepTimeout;
       return t == mh::app::kNeverSleep ? json("never") : json(t);
     },
     [](engine::Engine& e, const json& v) {
       if (v == "never") {
         e.app().sleepTimeout = mh::app::kNeverSleep;
         return;
       }
       if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > INT_MAX) {
         throw DriverError("expected \"never\" or a whole number of seconds, found " +
                           engine::describeJson(v));
       }
       e.app().sleepTimeout = v.get<int>();
     }},
    {"App", "openedUrls", [](engine::Engine& e) -> json { return e.app().openedUrls; }, nullptr},
    {"App", "quitRequested", [](engine::Engine& e) -> json { return e.app().quitRequested; },
     nullptr},
};

}  // namespace

const DriverStatic* findDriverStatic(std::string_view type, std::string_view name) noexcept {
  for (const DriverStatic& s : kStatics)
    if (type == s.type && name == s.name) return &s;
  return nullptr;
}

bool isDriverStaticType(std::string_view type) noexcept {
  for (const DriverStatic& s : kStatics)
    if (type == s.type) return true;
  return false;
}

std::string driverStaticNames(std::string_view type) {
  std::string out;
  for (const DriverStatic& s : kStatics)
    if (type == s.type) out += (out.empty() ? "" : ", ") + std::string(s.name);
  return out;
}

json readGameStatic(const StaticInfo& info) {
  switch (info.kind) {
    case FieldKind::integer:
      return *static_cast<const int*>(info.address);
    case FieldKind::floating:
      return *static_cast<const float*>(info.address);
    case FieldKind::boolean:
      return *static_cast<const bool*>(info.address);
    case FieldKind::string:
      return *static_cast<const std::string*>(info.address);
    default:
      break;
  }
  throw DriverError("the static " + info.name + " holds " + engine::kindName(info.kind) +
                    ", which the driver does not read");
}

void writeGameStatic(const StaticInfo& info, const json& v) {
  auto wrong = [&](const char* what) {
    return DriverError(info.name + ": expected " + what + ", found " + engine::describeJson(v));
  };
  switch (info.kind) {
    case FieldKind::integer:
      if (!v.is_number_integer() || v.get<long long>() < INT_MIN || v.get<long long>() > INT_MAX)
        throw wrong("a 32-bit integer");
      *static_cast<int*>(info.address) = v.get<int>();
      return;
    case FieldKind::floating:
      if (!v.is_number() || !std::isfinite(v.get<double>())) throw wrong("a number");
      *static_cast<float*>(info.address) = v.get<float>();
      return;
    case FieldKind::boolean:
      if (!v.is_boolean()) throw wrong("true or false");
      *static_cast<bool*>(info.address) = v.get<bool>();
      return;
    case FieldKind::string:
      if (!v.is_string()) throw wrong("a string");
      *static_cast<std::string*>(info.address) = v.get<std::string>();
      return;
    default:
      break;
  }
  throw DriverError("the static " + info.name + " holds " + engine::kindName(info.kind) +
                    ", which the driver does not write");
}

}  // namespace mh::app
