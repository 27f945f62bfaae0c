// mudhaul-soak: the autopilot plays every level of the gameplay scene in turn, again and
// again, headless, for an hour of game time (--minutes M for another length), each level
// with its own vehicle of the garage. It talks to the game through the automation driver, as
// a script would, in a fresh data folder. It prints each level's outcome, each error line the
// game logged, the resident memory after every round and the process's peak; it answers 1
// when a level was not completed or an error was logged, else 0.
//
//   mudhaul-soak [--minutes M] [--assets DIR]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/driver/automation_driver.h"
#include "app/game_start.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "game/gameplay/scene_slots.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kLevelWithin = 400;  // s of game time; the longest level takes under 2 minutes
constexpr double kSkipWithin = 10;    // s until level 0's intro offers its skip button

// Resident memory now, MiB (the second field of /proc/self/statm, in pages).
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The most memory the process has held resident, MiB (the kernel's high-water mark, which it
// samples: never below what is resident now).
double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return std::max(static_cast<double>(usage.ru_maxrss) / 1024, residentMiB());  // KiB on Linux
}

class Soak {
 public:
  Soak(mh::app::Game& game, double seconds)
      : game_(game), driver_(*game.engine, game.ads.get()), seconds_(seconds) {}

  // Plays the levels in a loop until the game time is used up; answers whether every level
  // played was completed and nothing was logged as an error.
  bool run() {
    game_.engine->runFrame();
    const int levels = static_cast<int>(std::size(mh::scene_slots::kLevels));
    int round = 0;
    bool allDone = true;
    while (now() < seconds_) {
      ++round;
      for (int level = 0; level < levels && now() < seconds_; ++level) {
        const double from = now();
        const bool done = play(level);
        allDone = allDone && done;
        ++played_;
        completed_ += done ? 1 : 0;
        std::printf("t=%8.1fs round %d level %d: %s in %.1f s\n", now(), round, level,
                    done ? "completed" : "NOT completed", now() - from);
        reportErrors();
      }
      std::printf("t=%8.1fs round %d done: resident %.1f MiB, peak %.1f MiB\n", now(), round,
                  residentMiB(), peakMiB());
      std::fflush(stdout);
    }
    std::printf(
        "soak: %d levels played, %d completed, %.0f s of game time, %d error lines; "
        "peak resident memory %.1f MiB\n",
        played_, completed_, now(), errors_, peakMiB());
    return allDone && errors_ == 0;
  }

 private:
  double now() const { return game_.engine->time(); }

  // One level from its load to the completion panel, as the level selection starts it.
  bool play(int level) {
    if (!send({{"op", "set"}, {"ref", "LevelSelection.LevelNo"}, {"value", level}}) ||
        !send({{"op", "set"}, {"ref", "VehicleSelectionN._index"}, {"value", level}}) ||
        !send({{"op", "load"}, {"scene", "SampleScene 3"}})) {
      return false;
    }
    if (level == 0 && (!waitUntil("Gameplay.Skip", true, kSkipWithin) ||
                       !send({{"op", "click"}, {"ref", "Gameplay.Skip"}}))) {
      return false;
    }
    if (!send({{"op", "click"}, {"ref", "Gameplay.enginbutton"}}) ||
        !send({{"op", "autopilot"}, {"value", true}})) {
      return false;
    }
    const bool done = waitUntil("Gameplay.panels[1]", true, kLevelWithin);
    return send({{"op", "autopilot"}, {"value", false}}).has_value() && done;
  }

  // Prints the error lines logged since the last look, each text once.
  void reportErrors() {
    for (const mh::log::Line& line : mh::log::recent()) {
      if (line.number <= lineSeen_) continue;
      lineSeen_ = line.number;
      if (line.level != mh::log::Level::error || !seen_.insert(line.text).second) continue;
      ++errors_;
      std::printf("  error: %s\n", line.text.c_str());
    }
  }

  // The reply's value, or nothing (said) when the game refused the command.
  std::optional<json> send(const json& command) {
    const json reply = json::parse(driver_.handle(command.dump()));
    if (!reply.value("ok", false)) {
      std::printf("  refused: %s: %s\n", command.dump().c_str(),
                  reply.value("error", std::string("?")).c_str());
      return std::nullopt;
    }
    return reply.value("value", json());
  }

  bool waitUntil(const std::string& ref, const json& shown, double within) {
    const auto met = send({{"op", "wait"},
                           {"seconds", within},
                           {"until", {{"ref", ref}, {"key", "activeSelf"}, {"value", shown}}}});
    if (met && *met == true) return true;
    if (met)
      std::printf("  %s did not become %s within %.0f s\n", ref.c_str(), shown.dump().c_str(),
                  within);
    return false;
  }

  mh::app::Game& game_;
  mh::app::AutomationDriver driver_;
  double seconds_;                   // game time to play for
  int played_ = 0;                   // levels started
  int completed_ = 0;                // levels that reached the completion panel
  int errors_ = 0;                   // distinct error lines logged
  unsigned long long lineSeen_ = 0;  // number of the last log line looked at
  std::set<std::string> seen_;       // error texts printed
};

}  // namespace

int main(int argc, char** argv) {
  double minutes = 60;
  mh::app::Options options;
  options.headless = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--minutes" && i + 1 < argc) {
      minutes = std::atof(argv[++i]);
    } else if (arg == "--assets" && i + 1 < argc) {
      options.assetsDir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: mudhaul-soak [--minutes M] [--assets DIR]\n");
      return 2;
    }
  }
  if (!(minutes > 0)) {
    std::fprintf(stderr, "mudhaul-soak: --minutes takes a number above 0\n");
    return 2;
  }
  // A data folder of its own: saved progress and settings from other runs change nothing.
  std::string pattern = (fs::temp_directory_path() / "mudhaul-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mudhaul-soak: a data folder");
    return 1;
  }
  options.dataDir = pattern;
  mh::log::setEcho(false);  // the error lines are printed once each, below
  int status = 1;
  {
    auto game = mh::app::startGame(options);
    if (game) {
      const auto wallStart = std::chrono::steady_clock::now();
      status = Soak(*game, minutes * 60).run() ? 0 : 1;
      const double wall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      std::printf("soak: %.0f s of wall time\n", wall);
    }
  }
  std::error_code ignored;
  fs::remove_all(options.dataDir, ignored);
  return status;
}
