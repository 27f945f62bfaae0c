// Replays of runs driven in the window (`mudhaul --automate --window --record FILE`) with the
// keyboard, played back headless (`mudhaul --headless --replay FILE`) and from the completion
// panel's "watch replay": the same run, frame for frame.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/window_session.h"

namespace mh {
namespace {

using test::json;
using test::WindowSession;

constexpr double kEngineButton[] = {640, 645};  // on the 1280x720 screen

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Played {
  int status = -1;
  std::string out, err;
};

// `mudhaul --headless --replay FILE`, its saved data in dir/d, with `extra` options.
Played replayHeadless(const std::filesystem::path& file, const test::TempDir& dir,
                      const std::string& extra = "") {
  const auto out = dir.path() / "out.txt", err = dir.path() / "err.txt";
  const std::string command = std::string(MUDHAUL_BINARY) + " --headless --replay " +
                              file.string() + " --data-dir " + (dir.path() / "d").string() + " " +
                              extra + " >" + out.string() + " 2>" + err.string();
  Played p;
  p.status = std::system(command.c_str());
  p.out = readText(out);
  p.err = readText(err);
  return p;
}

// Everything the preference store of `dataDir` holds on disk, a line a key.
std::string savedData(const std::filesystem::path& dataDir) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs ORDER BY key", -1, &query, nullptr);
    while (query && sqlite3_step(query) == SQLITE_ROW) {
      rows += reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
      rows +=
          std::string(" ") + reinterpret_cast<const char*>(sqlite3_column_text(query, 1)) + "\n";
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return rows.empty() ? "(nothing)" : rows;
}

// The player's part: hold Up, and steer with the arrow keys towards where the objective
// pointer points, for `frames` frames or until the level is completed.
void driveByKeys(WindowSession& game, int frames) {
  ASSERT_TRUE(game.ok({{"op", "key"}, {"key", "Up"}, {"down", true}}));
  std::string held;
  for (int done = 0; done < frames; done += 6) {
    if (game.get("Gameplay.panels[1]")["activeSelf"] == true) break;
    std::string want;
    if (game.get("DrivingHud.gauges")["active"] == true) {
      const double bearing = game.get("ObjectiveArrow.bearing").get<double>();
      want = bearing > 6 ? "Right" : bearing < -6 ? "Left" : "";
    }
    if (want != held) {
      if (!held.empty()) {
        ASSERT_TRUE(game.ok({{"op", "key"}, {"key", held}, {"down", false}}));
      }
      if (!want.empty()) {
        ASSERT_TRUE(game.ok({{"op", "key"}, {"key", want}, {"down", true}}));
      }
      held = want;
    }
    ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 6}}));
  }
}

// Level `level` with the first vehicle, its engine started by a tap.
void startLevel(WindowSession& game, int level) {
  ASSERT_TRUE(game.ok({{"op", "set"}, {"ref", "LevelSelection.LevelNo"}, {"value", level}}));
  ASSERT_TRUE(game.ok({{"op", "set"}, {"ref", "VehicleSelectionN._index"}, {"value", 0}}));
  ASSERT_TRUE(game.ok({{"op", "load"}, {"scene", "SampleScene 3"}}));
  ASSERT_EQ(game.tap(kEngineButton[0], kEngineButton[1]), "VehicleCanvas/EngineButton");
}

// "replay of level 1: completed, timer 47.9333344s, vehicle at (44.0000, 0.2500, 235.0000) m"
struct Outcome {
  bool completed = false;
  float time = 0;
  double x = 0, y = 0, z = 0;
};
std::optional<Outcome> outcomeOf(const std::string& out) {
  const auto at = out.find("replay of level");
  if (at == std::string::npos) return std::nullopt;
  Outcome o;
  char state[32] = {};
  int level = 0;
  if (std::sscanf(out.c_str() + at,
                  "replay of level %d: %31[a-z ], timer %fs, vehicle at (%lf, %lf, %lf)", &level,
                  state, &o.time, &o.x, &o.y, &o.z) != 6)
    return std::nullopt;
  o.completed = std::string(state) == "completed";
  return o;
}

void expectSameEnd(const Outcome& replayed, float time, const json& position) {
  EXPECT_EQ(replayed.time, time) << "the level timer, to the last bit";
  EXPECT_NEAR(replayed.x, position[0].get<double>(), 1e-3);
  EXPECT_NEAR(replayed.y, position[1].get<double>(), 1e-3);
  EXPECT_NEAR(replayed.z, position[2].get<double>(), 1e-3);
}

// Plays on (up to 200 s of game time) until the completion panel is up.
bool reachesTheCompletionPanel(WindowSession& game) {
  return test::contains(
      game.send(
          {{"op", "wait"},
           {"seconds", 200},
           {"until", {{"ref", "Gameplay.panels[1]"}, {"key", "activeSelf"}, {"value", true}}}}),
      {{"value", true}});
}

// `file`, a run left before its end at `time` with the vehicle at `position`, replayed
// headless to the same end.
void expectUnfinishedRunReplays(const std::filesystem::path& file, const test::TempDir& dir,
                                float time, const json& position) {
  const Played played = replayHeadless(file, dir);
  EXPECT_EQ(played.status, 0) << played.out << played.err;
  const auto replayed = outcomeOf(played.out);
  ASSERT_TRUE(replayed) << played.out;
  EXPECT_FALSE(replayed->completed);
  expectSameEnd(*replayed, time, position);
}

TEST(Replays, AKeyboardRunOfLevelOneReplaysHeadlessAndFromThePanelToTheSameEnd) {
  test::TempDir dir;
  const auto file = dir.path() / "level1.mhr";
  float time = 0;
  json position;
  {
    WindowSession game({"--record", file.string()});
    startLevel(game, 0);
    driveByKeys(game, 6000);
    ASSERT_EQ(game.get("Gameplay.panels[1]")["activeSelf"], true) << "the keys reached the depot";
    ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 20}}));
    time = game.get("timer.timeTaken").get<float>();
    position = game.get("Gameplay.players[0]")["position"];
    EXPECT_EQ(game.get("BestTime.label")["text"], "NEW BEST!");

    // "Watch replay" plays it again in the window, to the same time.
    ASSERT_EQ(game.get("ReplayOffer.gameObject")["interactable"], true);
    ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "ReplayOffer.gameObject"}}));
    ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 3}}));
    EXPECT_EQ(game.get("Gameplay.panels[1]")["activeSelf"], false) << "the level again";
    // The viewer taps the pause button, presses Esc and steers: none of it reaches the run.
    EXPECT_TRUE(game.tap(242, 46).is_null()) << "the tap reached nothing";
    ASSERT_TRUE(game.typeKey("Escape"));
    ASSERT_TRUE(game.ok({{"op", "key"}, {"key", "Left"}, {"down", true}}));
    ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 90}}));
    ASSERT_TRUE(game.ok({{"op", "key"}, {"key", "Left"}, {"down", false}}));
    EXPECT_EQ(game.get("Gameplay.panels[3]")["activeSelf"], false) << "not paused";
    ASSERT_TRUE(reachesTheCompletionPanel(game));
    ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 20}}));
    EXPECT_EQ(game.get("timer.timeTaken").get<float>(), time) << "watched: the same run";
    EXPECT_EQ(game.finish(), 0);
  }

  const auto again = dir.path() / "again.mhr";
  const Played played = replayHeadless(file, dir, "--record " + again.string());
  ASSERT_EQ(played.status, 0) << played.out << played.err;
  const auto replayed = outcomeOf(played.out);
  ASSERT_TRUE(replayed) << played.out;
  EXPECT_TRUE(replayed->completed);
  expectSameEnd(*replayed, time, position);
  EXPECT_NE(played.out.find("replay: as recorded"), std::string::npos) << played.out;
  // The replayed completion earned nothing, and the replay was not recorded.
  const std::string saved = savedData(dir.path() / "d");
  for (const char* key : {"TotalCash", "level0", "bestTime0"})
    EXPECT_EQ(saved.find(key), std::string::npos) << key << " in\n" << saved;
  EXPECT_FALSE(std::filesystem::exists(again));

  // The level changed by hand: refused, and said why.
  std::string text = readText(file);
  const auto level = text.find("\nlevel 0\n");
  ASSERT_NE(level, std::string::npos);
  text.replace(level, 9, "\nlevel 2\n");
  const auto edited = dir.path() / "edited.mhr";
  std::ofstream(edited) << text;
  const Played refused = replayHeadless(edited, dir);
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.err.find("changed by hand"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out.find("replay of level"), std::string::npos) << "nothing was played";
}

TEST(Replays, ARunLeftMidwayReplaysToWhereTheVehicleWasLeft) {
  test::TempDir dir;
  const auto file = dir.path() / "midway.mhr";
  json position;
  float time = 0;
  {
    WindowSession game({"--record", file.string()});
    startLevel(game, 2);
    driveByKeys(game, 300);
    ASSERT_TRUE(game.ok({{"op", "key"}, {"key", "Left"}, {"down", true}}));
    ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 45}}));
    EXPECT_GT(game.get("Speedometer.speed").get<double>(), 5) << "still moving when left";
    time = game.get("timer.timeTaken").get<float>();
    position = game.get("Gameplay.players[0]")["position"];
    EXPECT_EQ(game.finish(), 0);
  }
  expectUnfinishedRunReplays(file, dir, time, position);
}

int savedInt(WindowSession& game, const std::string& key) {
  return game.send({{"op", "prefs"}, {"get", key}, {"type", "int"}})["value"].get<int>();
}

// "Watch replay" on the completion panel plays the run again without granting its coins again
// or recording it; afterwards the panel is back and the clock goes on from where the player
// was, forward only.
TEST(Replays, WatchingARunChangesNoSavedDataRecordsNothingAndTheClockGoesOn) {
  test::TempDir dir;
  const auto file = dir.path() / "run.mhr", data = dir.path() / "data";
  WindowSession game({"--record", file.string()}, "", data);
  startLevel(game, 0);
  driveByKeys(game, 6000);
  ASSERT_EQ(game.get("Gameplay.panels[1]")["activeSelf"], true) << "the keys reached the depot";
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 20}}));
  const std::string saved = savedData(data);
  const int coins = savedInt(game, "TotalCash");
  ASSERT_GT(coins, 0) << "the run earned coins";
  const float time = game.get("timer.timeTaken").get<float>();
  const double before = game.get("Time.time").get<double>();

  ASSERT_TRUE(game.ok({{"op", "click"}, {"ref", "ReplayOffer.gameObject"}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 3}}));
  ASSERT_EQ(game.get("Gameplay.panels[1]")["activeSelf"], false) << "the level again";
  const std::string recorded = readText(file);  // written as the run's level was left
  EXPECT_NE(recorded.find("\noutcome 1 "), std::string::npos) << "the completed run";
  ASSERT_TRUE(reachesTheCompletionPanel(game));
  // The replay goes on to the frame "watch replay" was clicked in, 20 frames on.
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 30}}));
  EXPECT_EQ(game.get("timer.timeTaken").get<float>(), time) << "the same run";
  EXPECT_EQ(savedData(data), saved) << "the replayed completion saved nothing";

  const double after = game.get("Time.time").get<double>();
  EXPECT_GT(after, before + time) << "the clock went on from the player's, not the recording's";
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 60}}));
  EXPECT_NEAR(game.get("Time.time").get<double>() - after, 1.0, 1e-6) << "and goes on";
  EXPECT_EQ(game.get("Gameplay.panels[1]")["activeSelf"], true) << "back at the panel";
  EXPECT_EQ(game.get("ReplayOffer.gameObject")["interactable"], true) << "to watch again";

  ASSERT_TRUE(test::contains(game.send({{"op", "load"}, {"scene", "LevelSelection111"}}),
                             {{"scene", "LevelSelection111"}}));
  EXPECT_EQ(savedInt(game, "TotalCash"), coins) << "as the game reads it";
  EXPECT_EQ(savedData(data), saved);
  EXPECT_EQ(game.finish(), 0);
  EXPECT_TRUE(readText(file) == recorded) << "the replay was not recorded over the run";
}

// The player lets the keys go, the window loses the focus and gets it back (a script's two app
// events, with frames between or none), the level pauses, Escape resumes it and the keys drive
// on: the replay pauses and resumes in the same frames, to the same end.
TEST(Replays, AKeyboardRunPausedByLosingFocusReplaysToTheSameEnd) {
  const struct {
    const char* what;
    int framesAway;  // between leaving and coming back
  } cases[] = {{"back at once", 0}, {"back after half a second", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const auto file = dir.path() / "paused.mhr";
    json position;
    float time = 0;
    {
      WindowSession game({"--record", file.string()});
      startLevel(game, 0);
      driveByKeys(game, 1680);  // past the loading of the trolley
      for (const char* key : {"Up", "Left", "Right"}) {
        ASSERT_TRUE(game.ok({{"op", "key"}, {"key", key}, {"down", false}}));
      }
      ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 30}}));
      ASSERT_GT(game.get("Gameplay.players[0]")["speed"].get<double>(), 5) << "coasting";
      ASSERT_TRUE(game.ok({{"op", "app"}, {"event", "background"}}));
      if (c.framesAway > 0) {
        ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", c.framesAway}}));
      }
      ASSERT_TRUE(game.ok({{"op", "app"}, {"event", "foreground"}}));
      ASSERT_TRUE(test::contains(
          game.send(
              {{"op", "wait"},
               {"seconds", 3},
               {"until", {{"ref", "Gameplay.panels[3]"}, {"key", "activeSelf"}, {"value", true}}}}),
          {{"value", true}}))
          << "the level paused";
      game.closeAnyAd();
      ASSERT_TRUE(game.typeKey("Escape"));
      ASSERT_EQ(game.get("Gameplay.panels[3]")["activeSelf"], false) << "resumed";
      driveByKeys(game, 240);
      time = game.get("timer.timeTaken").get<float>();
      position = game.get("Gameplay.players[0]")["position"];
      EXPECT_EQ(game.finish(), 0);
    }
    expectUnfinishedRunReplays(file, dir, time, position);
  }
}

}  // namespace
}  // namespace mh
