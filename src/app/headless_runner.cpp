#include "app/headless_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/driver/automation_driver.h"
#include "app/game_start.h"
#include "app/replay_deck.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "engine/services/app.h"
#include "game/shell/saved_settings.h"

namespace mh::app {
namespace {

using nlohmann::json;

constexpr double kDefaultSeconds = 60;     // s of game time a plain run lasts
constexpr double kSceneChangeWithin = 10;  // s; the splash alone takes 4
constexpr double kLevelWithin = 400;       // s; the longest level takes under 2 minutes

// The demo talks to the game through the automation driver, as a script would: menus by
// their buttons, the level by the autopilot. A step that fails ends the demo, said why.
class Demo {
 public:
  Demo(Game& game, double seconds)
      : game_(game), driver_(*game.engine, game.ads.get()), seconds_(seconds) {}

  bool play() {
    game_.engine->runFrame();
    say("splash");
    if (!waitForScene("MAINMENU")) return false;
    if (shown("MAINMENU.PANELS[3]") && !click("MAINMENU.PANELS[3]/Box/Accept", "accept the terms"))
      return false;
    if (!click("MAINMENU.PANELS[0]/Play", "play") ||
        !click("MAINMENU.PANELS[7]/Select", "select the vehicle") ||
        !click("MAINMENU.PANELS[5]/CargoMode", "cargo mode") ||
        !click("MAINMENU.PANELS[6]/Start", "start")) {
      return false;
    }
    if (!waitForScene("LevelSelection111")) return false;
    if (!click("banner1.gameObject/Levels/Level1", "level 1")) return false;
    if (!waitForScene("SampleScene 3")) return false;

    if (!waitUntil("Gameplay.Skip", "activeSelf", true, kSceneChangeWithin) ||
        !click("Gameplay.Skip", "skip the intro") ||
        !click("Gameplay.enginbutton", "start the engine")) {
      return false;
    }
    if (!send({{"op", "autopilot"}, {"value", true}})) return false;
    say("the autopilot drives to the trolley");
    const double driving = now();
    const std::string vehicle =
        "Gameplay.players[" + std::to_string(get("VehicleSelectionN._index").get<int>()) + "]";
    if (!waitUntil("Gameplay.Arrows1[0]", "activeSelf", true, kLevelWithin)) return false;
    say("at the trolley: loading cut-scene");
    if (!waitUntil("Gameplay.controols", "activeSelf", true, kLevelWithin)) return false;
    say("loaded; the autopilot drives to the depot");
    if (!waitUntil("Gameplay.panels[1]", "activeSelf", true, kLevelWithin)) return false;
    const json at = get(vehicle)["position"];
    char driven[32];
    std::snprintf(driven, sizeof driven, "%.1f", now() - driving);
    say("delivered at " + at.dump() + " after " + driven + " s of driving; panel time " +
        get("Gameplay.panels[1]/Box/Time")["text"].get<std::string>());
    return true;
  }

 private:
  double now() const { return game_.engine->time(); }
  void say(const std::string& what) const { std::printf("t=%7.2fs %s\n", now(), what.c_str()); }

  // The reply's value, or nothing (said) when the game refused the command.
  std::optional<json> send(const json& command) {
    const json reply = json::parse(driver_.handle(command.dump()));
    if (!reply.value("ok", false)) {
      say("demo stopped: " + command.dump() + ": " + reply.value("error", std::string("failed")));
      return std::nullopt;
    }
    return reply.value("value", json());
  }
  json get(const std::string& ref) { return send({{"op", "get"}, {"ref", ref}}).value_or(json()); }
  bool shown(const std::string& ref) {
    const json object = get(ref);
    return object.is_object() && object.value("activeSelf", false);
  }

  bool click(const std::string& ref, const std::string& what) {
    if (!send({{"op", "click"}, {"ref", ref}})) return false;
    say("click: " + what);
    return send({{"op", "step"}, {"frames", 1}}).has_value();
  }

  bool waitUntil(const std::string& ref, const std::string& key, const json& value, double within) {
    within = std::min(within, seconds_ - now());
    const auto met = send({{"op", "wait"},
                           {"seconds", std::max(within, 0.0)},
                           {"until", {{"ref", ref}, {"key", key}, {"value", value}}}});
    if (met && *met == true) return true;
    if (met && now() + 1e-9 >= seconds_)
      say("demo stopped: the time given has run out");
    else if (met)
      say("demo stopped: " + ref + " did not become " + value.dump());
    return false;
  }

  bool waitForScene(const std::string& name) {
    if (!waitUntil("Scene.active", "name", name, kSceneChangeWithin)) return false;
    say("scene \"" + name + "\"");
    return send({{"op", "step"}, {"frames", 1}}).has_value();
  }

  Game& game_;
  AutomationDriver driver_;
  double seconds_;
};

std::string describe(const ReplayOutcome& o) {
  char text[160];
  std::snprintf(text, sizeof text, "%s, timer %.9gs, vehicle at (%.4f, %.4f, %.4f) m",
                o.completed ? "completed" : "not completed", static_cast<double>(o.time),
                static_cast<double>(o.position.x), static_cast<double>(o.position.y),
                static_cast<double>(o.position.z));
  return text;
}

// A replay to its last frame, then how it ended beside how the recorded run did.
int playReplay(const Options& options) {
  std::string error;
  auto replay = ReplayDeck::readReplay(options, error);
  if (!replay) {
    std::fprintf(stderr, "mudhaul: --replay %s\n", error.c_str());
    return 1;
  }
  Options start = options;
  start.scene = std::string(saved::kGameplay);
  auto game = startGame(start);
  if (!game) return 1;
  engine::Engine& engine = *game->engine;
  const auto recorded = replay->outcome;
  const int level = replay->start.level;
  ReplayDeck deck(engine, options.record, std::move(*replay));
  while (!deck.player().done() && !engine.app().quitRequested)
    engine.runFrame(deck.nextDelta(mh::time::kFixedStep));
  const auto outcome = ReplayRecorder::outcomeNow();
  if (!outcome) {
    std::printf("replay: the level ended before the replay did\n");
    return 1;
  }
  std::printf("replay of level %d: %s\n", level + 1, describe(*outcome).c_str());
  if (!recorded) return 0;
  const float apart = (outcome->position - recorded->position).length();
  if (outcome->completed == recorded->completed && outcome->time == recorded->time &&
      apart < 5e-4f) {
    std::printf("replay: as recorded\n");
    return 0;
  }
  std::printf("replay: differs from the recording, which was %s\n", describe(*recorded).c_str());
  return 1;
}

}  // namespace

int runHeadless(const Options& options) {
  if (!options.replay.empty()) return playReplay(options);
  auto game = startGame(options);
  if (!game) return 1;
  engine::Engine* engine = game->engine.get();
  const ReplayDeck replays(*engine, options.record);
  const auto wallStart = std::chrono::steady_clock::now();
  if (options.scene.empty()) {
    log::setEcho(false);
    const bool done = Demo(*game, options.seconds > 0 ? options.seconds : kLevelWithin * 2).play();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("demo %s: %lld frames, %.2f s of game time in %.2f s (%.0fx real time)\n",
                done ? "complete" : "incomplete", engine->frameCount(), engine->time(), wall,
                wall > 0 ? engine->time() / wall : 0.0);
    return done ? 0 : 1;
  }
  const double seconds = options.seconds > 0 ? options.seconds : kDefaultSeconds;
  std::string lastScene;
  while (engine->time() + 1e-9 < seconds && !engine->app().quitRequested) {
    engine->runFrame();
    if (engine->scenes().activeName() != lastScene) {
      lastScene = engine->scenes().activeName();
      std::printf("t=%.2fs scene \"%s\" (build index %d)\n", engine->time(), lastScene.c_str(),
                  engine->scenes().activeIndex());
    }
  }
  std::printf("ran %lld frames, %.2f s of game time\n", engine->frameCount(), engine->time());
  return 0;
}

}  // namespace mh::app
