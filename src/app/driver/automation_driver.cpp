// The automation driver's command loop, and its commands about time, scenes, the app, the
// log and the preference store.
#include "app/driver/automation_driver.h"

#include <poll.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "app/driver/driver_command.h"
#include "app/driver/ref_resolver.h"
#include "app/driver/value_reader.h"
#include "app/game_start.h"
#include "app/replay_deck.h"
#include "app/window_runner.h"
#include "app/window_settings.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/internal/field_json.h"
#include "engine/scene/internal/json_text.h"
#include "engine/services/internal/prefs_store.h"
#include "frontend/desktop.h"

namespace mh::app {
namespace {

using nlohmann::json;

// Game time is summed from 1/60 s steps: it reaches a wait's end within this.
constexpr double kWaitTolerance = 1e-6;
// A frame lasts this long at time scale 1, s (as runAutomation runs them).
constexpr double kFrameSeconds = mh::time::kFixedStep;
// A wait runs at most the frames its longest length takes at time scale 1.
constexpr double kMaxWaitFrames = AutomationDriver::kMaxWaitSeconds / kFrameSeconds;
// An error reply quotes at most this much of its message, bytes.
constexpr std::size_t kMaxErrorBytes = 2000;

unsigned long long lastLogNumber() {
  const auto lines = log::recent();
  return lines.empty() ? 0 : lines.back().number;
}

/// The last error line written after line number `after`, for a reply.
std::string lastErrorAfter(unsigned long long after) {
  std::string text = "the scene was not loaded; see the log";
  for (const auto& line : log::recent())
    if (line.number > after && line.level == log::Level::error) text = line.text;
  return text;
}

/// {"ok":..., then the fields}, "ok" first as people read it; text that is not UTF-8 is
/// replaced rather than failing the reply.
std::string replyLine(bool ok, const json& fields) {
  std::string out = ok ? "{\"ok\":true" : "{\"ok\":false";
  if (!fields.empty()) {
    out += "," + fields.dump(-1, ' ', false, json::error_handler_t::replace).substr(1);
  } else {
    out += "}";
  }
  return out;
}

/// {"ok":false,"code":...,"error":...}, the message cut to a length a reader can take.
std::string errorLine(ErrorCode code, std::string message) {
  if (message.size() > kMaxErrorBytes) {
    std::size_t cut = kMaxErrorBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    message = message.substr(0, cut) + "... (" + std::to_string(message.size()) + " bytes)";
  }
  return replyLine(false, {{"code", codeName(code)}, {"error", message}});
}

std::string sceneNames(const engine::SceneManager& scenes) {
  std::string out;
  for (const auto& e : scenes.buildList()) out += (out.empty() ? "" : ", ") + e.name;
  return out;
}

}  // namespace

std::string AutomationDriver::handle(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  try {
    if (line.size() > kMaxLineBytes) {
      throw DriverError("the line is longer than the " + std::to_string(kMaxLineBytes) +
                            " bytes a command may have",
                        ErrorCode::parseError);
    }
    std::string error;
    const auto command = engine::parseJsonText(line, error);
    if (!command) throw DriverError(error, ErrorCode::parseError);
    return replyLine(true, tidyNumbers(dispatch(*command)));
  } catch (const DriverError& e) {
    return errorLine(e.code(), e.message());
  } catch (const std::exception& e) {
    // Not the command's fault: say so, and go on with the next one.
    log::error("automation driver: " + log::excerpt(e.what()));
    return errorLine(ErrorCode::failed, std::string("internal error: ") + e.what());
  }
}

AutomationDriver::Reply AutomationDriver::dispatch(const json& command) {
  struct Op {
    const char* name;
    std::vector<std::string> fields;
    Reply (AutomationDriver::*run)(const Command&);
  };
  static const std::vector<Op> kOps = {
      {"load", {"scene"}, &AutomationDriver::load},
      {"step", {"frames"}, &AutomationDriver::step},
      {"wait", {"seconds", "until"}, &AutomationDriver::wait},
      {"call", {"ref", "arg"}, &AutomationDriver::call},
      {"click", {"ref"}, &AutomationDriver::click},
      {"get", {"ref"}, &AutomationDriver::get},
      {"set", {"ref", "value"}, &AutomationDriver::set},
      {"activate", {"ref", "value"}, &AutomationDriver::activate},
      {"prefs", {"get", "set", "type", "value"}, &AutomationDriver::prefs},
      {"teleport", {"ref", "to", "rotation", "velocity"}, &AutomationDriver::teleport},
      {"drive", {"ref", "throttle", "brake", "steer", "release"}, &AutomationDriver::drive},
      {"autopilot", {"value"}, &AutomationDriver::autopilot},
      {"ads",
       {"fill", "latency", "requests", "onScreen", "close", "reward"},
       &AutomationDriver::ads},
      {"app", {"event"}, &AutomationDriver::app},
      {"log", {"since"}, &AutomationDriver::log},
      {"screenshot", {"file"}, &AutomationDriver::screenshot},
      {"tap", {"x", "y", "drag"}, &AutomationDriver::tap},
      {"key", {"key", "down"}, &AutomationDriver::key},
      {"quit", {}, &AutomationDriver::quit},
  };
  if (!command.is_object()) {
    throw DriverError("expected a JSON object such as {\"op\":\"step\",\"frames\":1}, found " +
                      engine::describeJson(command));
  }
  const auto opField = command.find("op");
  if (opField == command.end()) throw DriverError("missing field \"op\"");
  if (!opField->is_string()) {
    throw DriverError("op: expected a string, found " + engine::describeJson(*opField));
  }
  const std::string name = opField->get<std::string>();
  const Op* op = nullptr;
  std::string names;
  for (const Op& o : kOps) {
    if (name == o.name) op = &o;
    names += (names.empty() ? "" : ", ") + std::string(o.name);
  }
  if (!op) {
    throw DriverError("unknown op \"" + log::excerpt(name) + "\"; the ops are " + names,
                      ErrorCode::unknownOp);
  }
  for (const auto& [key, _] : command.items()) {
    if (key == "op" || std::find(op->fields.begin(), op->fields.end(), key) != op->fields.end())
      continue;
    std::string takes;
    for (const auto& f : op->fields) takes += (takes.empty() ? "" : ", ") + f;
    throw DriverError(name + ": unknown field \"" + log::excerpt(key) + "\"" +
                      (takes.empty() ? " (it takes none)" : " (it takes " + takes + ")"));
  }
  return (this->*op->run)(Command(command, name));
}

AutomationDriver::Reply AutomationDriver::load(const Command& c) {
  const std::string name = c.string("scene");
  auto& scenes = engine_.scenes();
  if (!scenes.indexOf(name)) {
    throw DriverError("load: no scene named \"" + log::excerpt(name) +
                      "\" in the build list (it has " + sceneNames(scenes) + ")");
  }
  // The load takes effect between frames, as at the end of one, so that a scene file that
  // fails to load leaves the running scene exactly as it was.
  const auto before = lastLogNumber();
  if (!scenes.request(name) || !scenes.applyPending()) {
    throw GameFailed("load: " + lastErrorAfter(before));
  }
  engine_.runFrame();
  return {{"scene", scenes.activeName()}, {"buildIndex", scenes.activeIndex()}};
}

AutomationDriver::Reply AutomationDriver::step(const Command& c) {
  const json& given = c.require("frames");
  const bool tooMany =
      given.is_number_unsigned()
          ? given.get<unsigned long long>() > static_cast<unsigned long long>(kMaxStepFrames)
          : given.is_number_integer() && given.get<long long>() > kMaxStepFrames;
  if (tooMany) {
    throw DriverError("step: frames: at most " + std::to_string(kMaxStepFrames) +
                          " frames run in one command, found " + engine::describeJson(given),
                      ErrorCode::limit);
  }
  const long long frames = c.integer("frames", 0, kMaxStepFrames);
  for (long long i = 0; i < frames; ++i) engine_.runFrame();
  return json::object();
}

AutomationDriver::Reply AutomationDriver::wait(const Command& c) {
  const json& given = c.require("seconds");
  if (given.is_number() && given.get<double>() > kMaxWaitSeconds) {
    throw DriverError(
        "wait: seconds: at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
            " s of game time run in one command, found " + engine::describeJson(given),
        ErrorCode::limit);
  }
  const double seconds = c.number("seconds", 0, kMaxWaitSeconds);
  std::function<bool()> met;
  if (const json* until = c.find("until")) {
    if (!until->is_object() || !until->contains("ref") || !(*until)["ref"].is_string() ||
        !until->contains("value")) {
      throw c.wrong("until", "{\"ref\": REF, \"key\": KEY (optional), \"value\": VALUE}");
    }
    for (const auto& [key, _] : until->items())
      if (key != "ref" && key != "key" && key != "value")
        throw DriverError("wait: until: unknown field \"" + log::excerpt(key) +
                          "\" (it takes ref, key, value)");
    if (until->contains("key") && !(*until)["key"].is_string()) {
      throw DriverError("wait: until: key: expected a string, found " +
                        engine::describeJson((*until)["key"]));
    }
    const std::string ref = (*until)["ref"].get<std::string>();
    const std::string key = until->value("key", "");
    const json expected = (*until)["value"];
    met = [this, ref, key, expected, hasKey = until->contains("key")] {
      json v;
      try {
        v = readTarget(resolveRef(ref, engine_), engine_);
      } catch (const NothingThereNow&) {
        return false;
      }
      if (hasKey) {
        if (!v.is_object() || !v.contains(key)) return false;
        v = v[key];
      }
      return sameValue(v, expected);
    };
  }
  // Refused before any frame runs when its length cannot be reached within the frames a wait
  // may take: frozen time, or time so slow that it would run for days.
  const double scale = engine_.timeScale();
  if (!(scale > 0)) {
    throw DriverError("wait: Time.timeScale is 0: game time stands still, so no wait would end",
                      ErrorCode::limit);
  }
  if (seconds / (kFrameSeconds * scale) > kMaxWaitFrames) {
    throw DriverError(
        "wait: at Time.timeScale " + engine::describeJson(scale) + ", " +
            engine::describeJson(seconds) + " s of game time would take more than the " +
            std::to_string(static_cast<long long>(kMaxWaitFrames)) + " frames a wait may run",
        ErrorCode::limit);
  }
  const double start = engine_.time();
  auto elapsed = [&] { return engine_.time() - start; };
  auto timeIsUp = [&] { return elapsed() + kWaitTolerance >= seconds; };
  bool done = met ? met() : timeIsUp();
  for (double frames = 0; !done && !timeIsUp() && frames < kMaxWaitFrames; ++frames) {
    const double before = engine_.time();
    engine_.runFrame();
    // The game froze time during the wait (a pause): it would never end.
    if (engine_.time() <= before) break;
    done = met ? met() : timeIsUp();
  }
  // Shown to the nanosecond, so that 30 frames read 0.5 s rather than the sum's last bits.
  return {{"value", done}, {"elapsed", std::round(elapsed() * 1e9) / 1e9}};
}

AutomationDriver::Reply AutomationDriver::app(const Command& c) {
  const std::string event = c.string("event");
  if (event != "background" && event != "foreground") {
    throw c.wrong("event", "\"background\" or \"foreground\"");
  }
  engine_.appPause(event == "background");
  return json::object();
}

AutomationDriver::Reply AutomationDriver::log(const Command& c) {
  const double since = c.has("since") ? c.number("since", -1e12, 1e12) : 0;
  json lines = json::array();
  for (const auto& line : log::recent(since)) {
    lines.push_back({{"level", line.level == log::Level::error ? "error" : "info"},
                     {"text", line.text},
                     {"t", line.time}});
  }
  return {{"value", lines}};
}

AutomationDriver::Reply AutomationDriver::screenshot(const Command& c) {
  const std::string file = c.string("file");
  if (!desktop_)
    throw GameFailed("screenshot: there is no window (start the driver with --window)");
  if (file.empty()) throw c.wrong("file", "a file name");
  std::string error;
  const auto size = desktop_->screenshot(file, error);
  if (!size) throw GameFailed("screenshot: " + error);
  return {{"width", size->first}, {"height", size->second}};
}

AutomationDriver::Reply AutomationDriver::quit(const Command&) {
  quitting_ = true;
  return json::object();
}

AutomationDriver::Reply AutomationDriver::prefs(const Command& c) {
  const bool reading = c.has("get");
  if (reading == c.has("set")) throw DriverError("prefs: give either \"get\" or \"set\" (the key)");
  const std::string key = c.string(reading ? "get" : "set");
  const std::string type = c.string("type");
  if (type != "int" && type != "float") throw c.wrong("type", "\"int\" or \"float\"");
  auto& store = engine_.prefs();
  if (reading) {
    if (c.has("value")) throw DriverError("prefs: \"value\" goes with \"set\", not \"get\"");
    return {{"value", type == "int" ? json(store.getInt(key)) : json(store.getFloat(key))}};
  }
  const auto written =
      type == "int" ? store.setInt(key, static_cast<int>(c.integer("value", INT_MIN, INT_MAX)))
                    : store.setFloat(key, static_cast<float>(c.number("value", -FLT_MAX, FLT_MAX)));
  switch (written.outcome) {
    case engine::PrefsStore::Outcome::saved:
      return json::object();
    case engine::PrefsStore::Outcome::pending:
      throw GameFailed("prefs: '" + log::excerpt(key) + "' is not on disk (" + written.reason +
                       "); the game holds it in memory and saves it once the store can be written");
    case engine::PrefsStore::Outcome::held:
      throw GameFailed("prefs: '" + log::excerpt(key) +
                       "' is not saved: saving is held while a replay plays, and the value is "
                       "dropped when it ends");
    case engine::PrefsStore::Outcome::refused:
      break;
  }
  throw DriverError("prefs: " + written.reason);
}

namespace {

// Lines of standard input, read without blocking the window: while none is waiting, the
// window's events are taken every few milliseconds. Of a line longer than a command may be,
// only the first bytes are kept (enough for the driver to refuse it), so that a line without
// end cannot fill the memory.
class InputLines {
 public:
  explicit InputLines(frontend::Desktop* desktop) noexcept : desktop_(desktop) {}

  /// The next line, or nothing at the end of input (or once the window was closed).
  std::optional<std::string> next() {
    while (true) {
      if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
        std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        return line;
      }
      if (ended_) {
        if (buffer_.empty()) return std::nullopt;
        return std::exchange(buffer_, std::string());
      }
      if (desktop_) {
        desktop_->window().pumpEvents();
        if (desktop_->window().closed()) return std::nullopt;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
      }
      char chunk[65536];
      const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
      if (n <= 0) {
        ended_ = true;
        continue;
      }
      std::string_view got(chunk, static_cast<std::size_t>(n));
      if (skipping_) {
        const auto newline = got.find('\n');
        if (newline == std::string_view::npos) continue;
        got.remove_prefix(newline);  // the overlong line ends here
        skipping_ = false;
      }
      buffer_.append(got);
      if (buffer_.size() > kKeep && buffer_.find('\n') > kKeep) {
        buffer_.resize(kKeep);
        skipping_ = true;
      }
    }
  }

 private:
  // Bytes kept of an overlong line: one more than a command may have.
  static constexpr std::size_t kKeep = AutomationDriver::kMaxLineBytes + 1;

  frontend::Desktop* desktop_;
  std::string buffer_;     // read and not yet handed out
  bool ended_ = false;     // standard input is at its end
  bool skipping_ = false;  // dropping the rest of an overlong line
};

}  // namespace

int runAutomation(const Options& options) {
  // The replies own standard output: whatever else writes there goes to standard error.
  const int replyFd = dup(STDOUT_FILENO);
  std::FILE* replies = replyFd >= 0 ? fdopen(replyFd, "w") : nullptr;
  if (!replies || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("mudhaul: standard output");
    return 1;
  }
  auto game = startGame(options);
  if (!game) {
    std::fclose(replies);
    return 1;
  }
  std::unique_ptr<frontend::Desktop> desktop;
  if (options.window) {
    std::string error;
    desktop = frontend::Desktop::open(*game->engine, windowOptions(options), error);
    if (!desktop) {
      std::fprintf(stderr, "mudhaul: --window: %s\n", error.c_str());
      std::fclose(replies);
      return 1;
    }
    desktop->setDrawEachFrame(false);
    desktop->showSdks(*game->ads, *game->consent);
    if (options.sound) desktop->startSound();
  }
  std::optional<WindowSettings> settings;
  if (desktop) settings.emplace(*game->engine, desktop->window(), options);
  const ReplayDeck replays(*game->engine, options.record);  // after the window's input step
  game->engine->runFrame();
  if (desktop) desktop->redraw();
  AutomationDriver driver(*game->engine, game->ads.get());
  driver.attachWindow(desktop.get());
  InputLines input(desktop.get());
  while (!driver.quitting()) {
    const auto line = input.next();
    if (!line) break;
    const long long framesBefore = game->engine->frameCount();
    const std::string reply = driver.handle(*line);
    std::fputs(reply.c_str(), replies);
    std::fputc('\n', replies);
    std::fflush(replies);
    if (desktop && game->engine->frameCount() != framesBefore) desktop->redraw();
  }
  std::fclose(replies);
  settings.reset();
  desktop.reset();
  return 0;
}

}  // namespace mh::app
