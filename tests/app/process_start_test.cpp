// What the game's process sets up first: the real binary, sent a fatal signal while it is still
// building the engine and its first scene, leaves a crash report whatever it was asked to run.
#include "app/process_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/driver_process.h"

namespace mh {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> reportsIn(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    out.push_back(text.str());
  }
  return out;
}

struct EarlyCrash {
  const char* name;               // test name
  std::vector<std::string> args;  // what the game is asked to run
  // The splash starts the app services, whose answer may come before the signal does on a
  // busy machine; everywhere else nothing can have collected the report.
  bool mayBeCollected = false;
};

void PrintTo(const EarlyCrash& c, std::ostream* out) { *out << c.name; }

class EarlyCrashes : public ::testing::TestWithParam<EarlyCrash> {};

TEST_P(EarlyCrashes, ASegfaultBeforeTheFirstFrameLeavesAReportWithTheSignalAndTheLog) {
  test::TempDir folder;
  const fs::path data = folder.path() / "data";
  test::DriverProcess game(GetParam().args, data, "");
  // The engine's first line: the process is past its start and building the engine.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (game.stderrText().find("prefs: ") == std::string::npos &&
         std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  game.sendSignal(SIGSEGV);
  EXPECT_NE(game.waitForExit(), 0);

  const auto reports = reportsIn(data / "crashes");
  ASSERT_EQ(reports.size(), 1u) << game.stderrText();
  EXPECT_NE(reports[0].find("cause: fatal signal 11 (SIGSEGV)\n"), std::string::npos) << reports[0];
  const bool notCollected =
      reports[0].find("\ncollected by app services: no\n") != std::string::npos;
  const bool collected = reports[0].find("\ncollected by app services: yes\n") != std::string::npos;
  EXPECT_TRUE(notCollected || (GetParam().mayBeCollected && collected)) << reports[0];
  const auto log = reports[0].find("last log lines:\n");
  ASSERT_NE(log, std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("] prefs: ", log), std::string::npos) << reports[0];
}

INSTANTIATE_TEST_SUITE_P(Runs, EarlyCrashes,
                         ::testing::Values(EarlyCrash{"Splash", {}, true},
                                           EarlyCrash{"MainMenu", {"--scene", "MAINMENU"}},
                                           EarlyCrash{"Level", {"--scene", "SampleScene 3"}},
                                           EarlyCrash{"AppServicesDisabled",
                                                      {"--app-services", "unavailable_disabled"}}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace mh
