#include "app/replay_file.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

namespace mh::app {
namespace {

constexpr std::string_view kMagic = "mudhaul-replay 1";
constexpr std::size_t kLongestLine = 4096;  // a click path longer than this is damage

std::string hex(std::uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

// Exact round trips: 17 digits for a double, 9 for a float.
std::string num(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}
std::string num(float v) {
  char text[24];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

template <class T>
bool parse(std::string_view text, T& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

std::string eventLine(const ReplayEvent& e) {
  switch (e.kind) {
    case ReplayEvent::Kind::click:
      return "click " + e.button;
    case ReplayEvent::Kind::background:
      return "app background";
    case ReplayEvent::Kind::foreground:
      return "app foreground";
  }
  return {};
}

}  // namespace

std::uint64_t ReplayFile::checksum(std::string_view bytes) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string ReplayFile::fingerprint(std::string_view codeHash,
                                    const std::filesystem::path& sceneFile) {
  std::ifstream in(sceneFile, std::ios::binary);
  std::ostringstream scene;
  scene << in.rdbuf();
  std::string what(kMagic);
  what += '\n';
  what += __VERSION__;  // another compiler may round the physics differently
  what += '\n';
  what += codeHash;  // other game code may play the same inputs differently
  what += '\n';
  what += scene.str();
  return hex(checksum(what));
}

std::string ReplayFile::write(const Replay& r) {
  std::string out;
  auto line = [&](const std::string& text) { out += text + '\n'; };
  line(std::string(kMagic));
  line("build " + r.build);
  line("level " + std::to_string(r.start.level));
  line("vehicle " + std::to_string(r.start.vehicle));
  line(std::string("controls ") + controls::modeName(r.start.mode));
  line("clock " + num(r.start.time) + " " + num(r.start.backlog));
  line("timeScale " + num(r.start.timeScale));
  line(std::string("playUnfocused ") + (r.start.playUnfocused ? "1" : "0"));
  for (const ReplayFrame& f : r.frames) {
    const controls::Held& h = f.held;
    std::string buttons;
    for (bool b : h.buttons) buttons += b ? '1' : '0';
    line("frame " + num(f.delta) + " " + buttons + " " + num(h.tilt) + " " + num(h.wheel) + " " +
         num(h.desktop.throttle) + " " + num(h.desktop.brake) + " " + num(h.desktop.steer) + " " +
         num(h.walk.x) + " " + num(h.walk.y) + " " + num(h.desktopWalk.x) + " " +
         num(h.desktopWalk.y));
    for (const ReplayEvent& e : f.during) line(eventLine(e));
    for (const ReplayEvent& e : f.after) line("then " + eventLine(e));
  }
  if (r.outcome) {
    const ReplayOutcome& o = *r.outcome;
    line("outcome " + std::string(o.completed ? "1" : "0") + " " + num(o.time) + " " +
         num(o.position.x) + " " + num(o.position.y) + " " + num(o.position.z));
  }
  out += "check " + hex(checksum(out)) + '\n';
  return out;
}

std::optional<Replay> ReplayFile::read(std::string_view text, std::string& error) {
  // The check first: a damaged or edited file says so instead of some odd line.
  const std::size_t checkAt = text.rfind("check ");
  if (checkAt == std::string_view::npos || (checkAt > 0 && text[checkAt - 1] != '\n')) {
    error = "no check line at its end: the file is cut short or is no replay";
    return std::nullopt;
  }
  std::string_view check = text.substr(checkAt + 6);
  while (!check.empty() && (check.back() == '\n' || check.back() == '\r')) check.remove_suffix(1);
  if (check != hex(checksum(text.substr(0, checkAt)))) {
    error =
        "its contents do not match its check line: the file was damaged or changed by hand "
        "after it was recorded";
    return std::nullopt;
  }

  Replay r;
  int number = 0;
  bool seen[7] = {};  // build, level, vehicle, controls, clock, timeScale, playUnfocused
  std::size_t at = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (at < checkAt) {
    const std::size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (line.size() > kLongestLine) return fail("longer than " + std::to_string(kLongestLine));
    if (number == 1) {
      if (line != kMagic)
        return fail("expected \"" + std::string(kMagic) +
                    "\": no replay of "
                    "this game, or of another version of its format");
      continue;
    }
    // "then ...": after the frame above instead of during it.
    const bool then = line.rfind("then ", 0) == 0;
    const std::string_view rest = then ? line.substr(5) : line;
    const auto f = fields(rest);
    const std::string_view key = f[0];
    if (then && key != "click" && key != "app")
      return fail("only a click or an app event comes \"then\"");
    auto expect = [&](std::size_t count) { return f.size() == count + 1; };
    if (key == "build" && expect(1)) {
      r.build = std::string(f[1]);
      seen[0] = true;
    } else if (key == "level" && expect(1) && parse(f[1], r.start.level) && r.start.level >= 0) {
      seen[1] = true;
    } else if (key == "vehicle" && expect(1) && parse(f[1], r.start.vehicle) &&
               r.start.vehicle >= 0) {
      seen[2] = true;
    } else if (key == "controls" && expect(1) && controls::parseMode(f[1])) {
      r.start.mode = *controls::parseMode(f[1]);
      seen[3] = true;
    } else if (key == "clock" && expect(2) && parse(f[1], r.start.time) &&
               parse(f[2], r.start.backlog) && r.start.time >= 0 && r.start.backlog >= 0) {
      seen[4] = true;
    } else if (key == "timeScale" && expect(1) && parse(f[1], r.start.timeScale) &&
               r.start.timeScale >= 0 && r.start.timeScale <= 100) {
      seen[5] = true;
    } else if (key == "playUnfocused" && expect(1) && (f[1] == "0" || f[1] == "1")) {
      r.start.playUnfocused = f[1] == "1";
      seen[6] = true;
    } else if (key == "app" && expect(1) && (f[1] == "background" || f[1] == "foreground")) {
      if (r.frames.empty()) return fail("the app's state before the first frame");
      ReplayFrame& frame = r.frames.back();
      (then ? frame.after : frame.during)
          .push_back(
              {f[1] == "background" ? ReplayEvent::Kind::background : ReplayEvent::Kind::foreground,
               {}});
    } else if (key == "frame" && expect(11)) {
      ReplayFrame frame;
      controls::Held& h = frame.held;
      if (f[2].size() != 4 || f[2].find_first_not_of("01") != std::string_view::npos)
        return fail("expected the four buttons as 0 or 1, found \"" + std::string(f[2]) + "\"");
      for (int b = 0; b < 4; ++b) h.buttons[b] = f[2][static_cast<std::size_t>(b)] == '1';
      float* values[] = {&h.tilt,          &h.wheel,         &h.desktop.throttle,
                         &h.desktop.brake, &h.desktop.steer, &h.walk.x,
                         &h.walk.y,        &h.desktopWalk.x, &h.desktopWalk.y};
      if (!parse(f[1], frame.delta) || frame.delta < 0 || frame.delta > 1)
        return fail("a frame's length is 0 to 1 s");
      for (std::size_t k = 0; k < std::size(values); ++k) {
        if (!parse(f[3 + k], *values[k]) || *values[k] < -1 || *values[k] > 1)
          return fail("field " + std::to_string(k + 3) + " of a frame is a number -1..1");
      }
      r.frames.push_back(std::move(frame));
    } else if (key == "click" && rest.size() > 6) {
      if (r.frames.empty()) return fail("a click before the first frame");
      ReplayFrame& frame = r.frames.back();
      (then ? frame.after : frame.during)
          .push_back({ReplayEvent::Kind::click, std::string(rest.substr(6))});
    } else if (key == "outcome" && expect(5)) {
      ReplayOutcome o;
      if ((f[1] != "0" && f[1] != "1") || !parse(f[2], o.time) || !parse(f[3], o.position.x) ||
          !parse(f[4], o.position.y) || !parse(f[5], o.position.z))
        return fail("expected: outcome COMPLETED TIME X Y Z");
      o.completed = f[1] == "1";
      r.outcome = o;
    } else {
      return fail("cannot read \"" + std::string(line.substr(0, 60)) + "\"");
    }
  }
  const char* names[] = {"build", "level",     "vehicle",      "controls",
                         "clock", "timeScale", "playUnfocused"};
  for (int k = 0; k < 7; ++k) {
    if (!seen[k]) {
      error = std::string("no \"") + names[k] + "\" line";
      return std::nullopt;
    }
  }
  return r;
}

bool ReplayFile::save(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << write(replay);
  out.close();
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

std::optional<Replay> ReplayFile::load(const std::filesystem::path& file, std::string_view build,
                                       std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto replay = read(text.str(), error);
  if (!replay) {
    error = file.string() + ": " + error;
    return std::nullopt;
  }
  if (replay->build != build) {
    error = file.string() + ": recorded by another build of the game (" + replay->build +
            ", this one is " + std::string(build) +
            "), which may not play it the same; it is "
            "not played";
    return std::nullopt;
  }
  return replay;
}

}  // namespace mh::app
