#include "app/options.h"

#include <charconv>
#include <cmath>

namespace mh::app {
namespace {

bool parseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "1280x720": a window size, each side 64 to 16384 px.
bool parseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* end = text.data() + text.size();
  auto [p1, e1] = std::from_chars(text.data(), text.data() + x, width);
  auto [p2, e2] = std::from_chars(text.data() + x + 1, end, height);
  return e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x && p2 == end &&
         width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

const char* usage() noexcept {
  return "usage: mudhaul [--headless] [--automate] [--seconds S] [--scene NAME]\n"
         "               [--window [WxH]] [--fullscreen] [--no-vsync] [--no-sound]\n"
         "               [--screenshot FILE [--after S]]\n"
         "               [--record FILE] [--replay FILE]\n"
         "               [--data-dir DIR] [--assets DIR] [--device-memory MB]\n"
         "               [--consent not_required|obtained|refused|info_error|form_error]\n"
         "               [--ads-fill all|none|FORMAT,...] [--ads-latency SECONDS]\n"
         "               [--app-services available|unavailable_disabled|unavailable_invalid|\n"
         "                               unavailable_missing|unavailable_permission|\n"
         "                               unavailable_updating|unavailable_other]\n"
         "  FORMAT: banner, interstitial, rewarded, rewarded_interstitial, app_open\n"
         "  --record FILE: each level run is written to FILE as a replay when it ends\n"
         "  --replay FILE: plays a recorded level run back (in the window, or with\n"
         "                 --headless printing how it ended)\n"
         "  Keys: F11 fullscreen, F12 a screenshot into the data folder's screenshots/\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--automate") {
      o.automate = true;
    } else if (a == "--window") {
      o.window = true;
      // The size is optional: a next argument that is no option is taken as one.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        if (!parseSize(args[++i], o.width, o.height)) {
          error = "--window: expected a size such as 1280x720 (64 to 16384 px a side), found \"" +
                  args[i].substr(0, 40) + "\"";
          return std::nullopt;
        }
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--no-sound") {
      o.sound = false;
    } else if (a == "--screenshot") {
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--after") {
      const std::string* v = value("a number of seconds");
      if (!v) return std::nullopt;
      if (!parseNumber(*v, o.after) || o.after < 0) {
        error = "--after: expected 0 or more seconds, found \"" + v->substr(0, 40) + "\"";
        return std::nullopt;
      }
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      const std::string* v = value("a number of seconds");
      if (!v) return std::nullopt;
      if (!parseNumber(*v, o.seconds) || o.seconds <= 0) {
        error = "--seconds: expected a positive number, found \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      const std::string* v = value("a scene name");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--record" || a == "--replay") {
      const std::string* v = value("a file name");
      if (!v) return std::nullopt;
      (a == "--record" ? o.record : o.replay) = *v;
    } else if (a == "--data-dir") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.assetsDir = *v;
    } else if (a == "--device-memory") {
      const std::string* v = value("a size in MB");
      if (!v) return std::nullopt;
      double mb = 0;
      if (!parseNumber(*v, mb) || mb < 1 || mb > 1e7 || mb != std::floor(mb)) {
        error = "--device-memory: expected a whole number of MB, found \"" + *v + "\"";
        return std::nullopt;
      }
      o.deviceMemoryMB = static_cast<int>(mb);
    } else if (engine::SdkOptions::isOption(a)) {
      const std::string* v = value("a value");
      if (!v) return std::nullopt;
      if (!o.sdk.set(a, *v, error)) return std::nullopt;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (o.window && o.headless) {
    error = "--window and --headless: choose one";
    return std::nullopt;
  }
  if (!o.replay.empty() && (o.automate || !o.scene.empty())) {
    error = "--replay plays a level from its start: not with --automate or --scene";
    return std::nullopt;
  }
  if (!o.screenshot.empty() && (o.headless || o.automate)) {
    error = "--screenshot needs the window's own run (the driver has a screenshot command)";
    return std::nullopt;
  }
  return o;
}

}  // namespace mh::app
