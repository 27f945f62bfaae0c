// The simulated app-services SDK: the dependency check and its status values, collecting
// crash reports, and crash reports written by child processes that die.
#include "engine/sdk/internal/simulated_app_services.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdk/app_services.h"
#include "engine/sdk/internal/crash_reporter.h"
#include "engine/sdk/internal/sdk_options.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using appservices::DependencyStatus;

// Differs from the 3, 4 and 42 that bodies below pass to _exit. In a printed raw status it shows
// as 24832, which is 97 * 256.
constexpr int kChildReturned = 97;  // the child's body came back instead of dying

// Fixture for tests that crash on purpose. The crash happens in a forked child, and the parent
// then judges the wait status and the report files, the two things that come back from it.
class AppServices : public ::testing::Test {
 protected:
  AppServices() { sdk.makeCurrent(); }

  std::filesystem::path dataDir() const { return engine.dir() / "data"; }
  std::filesystem::path crashDir() const { return dataDir() / "crashes"; }
  /// As the game does when its process starts.
  bool startCrashReports() const { return engine::crash_reporter::start(crashDir()); }

  /// Runs frames until `done`; the worker thread runs on its own, so this waits in real
  /// time, giving up after ten seconds.
  bool runFramesUntil(const std::function<bool()>& done) {
    // A steady clock keeps the limit at ten seconds even if the system time is changed meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      // Results from the worker are delivered by a frame on the calling thread, so waiting without
      // running frames would never see them.
      engine->runFrame();
      std::this_thread::yield();
    }
    // Asked once more so that a result delivered by the last frame before the deadline still
    // counts.
    return done();
  }

  /// Runs `body` in a child process and returns how the child ended (as waitpid reports).
  static int inChild(const std::function<void()>& body) {
    // The child gets a copy of this process's memory, with the calling thread as its only thread.
    // It can use the fixture and GetParam(), but whatever it changes in memory is invisible to the
    // parent.
    const pid_t pid = fork();
    if (pid == 0) {
      body();
      // _exit skips destructors and exit handlers, so the child neither tears down its copy of the
      // engine nor carries on with the rest of the parent's test.
      _exit(kChildReturned);
    }
    int status = 0;
    // Blocks until the child has ended, so its report is finished by the time the parent calls
    // reports().
    waitpid(pid, &status, 0);
    return status;
  }

  /// The texts of the crash reports in the data folder.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    const auto dir = crashDir();
    // directory_iterator would throw on a missing folder. An empty list lets the caller's size
    // check fail with a plain message instead.
    if (!std::filesystem::exists(dir)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      out.push_back(text.str());
      EXPECT_EQ(entry.path().extension(), ".txt");
      // rfind with position 0 can match only at the start, so a result of 0 means the name begins
      // with "crash-".
      EXPECT_EQ(entry.path().filename().string().rfind("crash-", 0), 0u) << entry.path();
    }
    return out;
  }

  // Declared before `sdk`, so it is built first and outlives it.
  test::TestEngine engine;
  engine::SimulatedAppServices sdk;
};

// `name` is the expected text of statusName, the input to parseAppServices and the test's name
// suffix, so it may hold only letters, digits and underscores.
struct StatusCase {
  DependencyStatus status;
  const char* name;
};

class DependencyStatuses : public AppServices, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(DependencyStatuses, TheCheckYieldsTheSetStatusOnTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  sdk.setDependencyStatus(GetParam().status);
  std::optional<DependencyStatus> got;
  bool onMainThread = false;
  appservices::service().checkAndFixDependencies([&](DependencyStatus s) {
    got = s;
    onMainThread = std::this_thread::get_id() == mainThread;
  });
  // Set before any frame has run. The check must have taken its status when it was called, or
  // `got` would be unavailableOther. The unavailableOther case itself cannot show the difference.
  sdk.setDependencyStatus(DependencyStatus::unavailableOther);  // later checks only
  // Must be an ASSERT, because the next line dereferences `got`.
  ASSERT_TRUE(runFramesUntil([&] { return got.has_value(); }));
  EXPECT_EQ(*got, GetParam().status);
  EXPECT_TRUE(onMainThread);

  EXPECT_EQ(appservices::statusName(GetParam().status), GetParam().name);
  EXPECT_EQ(engine::parseAppServices(GetParam().name).value, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DependencyStatuses,
    ::testing::Values(StatusCase{DependencyStatus::available, "available"},
                      StatusCase{DependencyStatus::unavailableDisabled, "unavailable_disabled"},
                      StatusCase{DependencyStatus::unavailableInvalid, "unavailable_invalid"},
                      StatusCase{DependencyStatus::unavailableMissing, "unavailable_missing"},
                      StatusCase{DependencyStatus::unavailablePermission, "unavailable_permission"},
                      StatusCase{DependencyStatus::unavailableUpdating, "unavailable_updating"},
                      StatusCase{DependencyStatus::unavailableOther, "unavailable_other"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AppServices, AnUnknownStatusNameListsTheValidOnes) {
  // "unavailable" is the beginning of six valid names, so this also shows that a mere prefix is
  // not accepted.
  const auto bad = engine::parseAppServices("unavailable");
  EXPECT_FALSE(bad.value);
  EXPECT_NE(bad.error.find("available, unavailable_disabled, unavailable_invalid, "
                           "unavailable_missing, unavailable_permission, unavailable_updating, "
                           "unavailable_other"),
            std::string::npos)
      << bad.error;
}

TEST_F(AppServices, AResultStillQueuedWhenTheSdkGoesIsDropped) {
  bool heard = false;
  {
    engine::SimulatedAppServices shortLived;
    shortLived.checkAndFixDependencies([&](DependencyStatus) { heard = true; });
  }  // joins the worker, whose result is now queued
  // A queued result would be delivered by this frame. `heard` lives outside the inner block, so
  // the callback's reference would still be valid if it did run.
  engine->runFrame();
  EXPECT_FALSE(heard);
}

TEST_F(AppServices, TheDefaultAppCollectsCrashReportsUntilTheSdkGoes) {
  // The reporter's state belongs to the whole process, not to one SDK object, so the test first
  // makes sure that it starts from "not collected".
  ASSERT_FALSE(engine::crash_reporter::collected());
  {
    engine::SimulatedAppServices s;
    s.setReportUncaughtExceptionsAsFatal(true);
    EXPECT_FALSE(engine::crash_reporter::collected());
    EXPECT_FALSE(engine::crash_reporter::reportsUncaughtExceptions()) << "applied once started";
    // This call is what starts the app: collection and the exception switch are off just before it
    // and on just after it.
    EXPECT_EQ(s.defaultApp().name, "default");
    EXPECT_TRUE(s.started());
    EXPECT_TRUE(engine::crash_reporter::collected());
    EXPECT_TRUE(engine::crash_reporter::reportsUncaughtExceptions());
  }
  EXPECT_FALSE(engine::crash_reporter::collected());
  EXPECT_FALSE(engine::crash_reporter::reportsUncaughtExceptions());
  EXPECT_FALSE(engine::crash_reporter::running()) << "the SDK never starts the handlers";
}

class FatalSignals : public AppServices, public ::testing::WithParamInterface<int> {};

TEST_P(FatalSignals, AFatalSignalWritesAReportAndTheProcessDiesOfIt) {
  const int sig = GetParam();
  const int status = inChild([&] {
    // As in a build without sanitisers, whose handlers would otherwise come next.
    signal(sig, SIG_DFL);
    startCrashReports();
    // Without this call the report would say "collected by app services: no".
    appservices::service().defaultApp();
    log::info("hitched the trolley at the quarry");
    raise(sig);
  });
  // WTERMSIG means something only if a signal ended the child, so this has to hold first.
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), sig);

  const auto texts = reports();
  ASSERT_EQ(texts.size(), 1u);
  const std::string& report = texts[0];
  // sigabbrev_np gives the name without its prefix. For SIGSEGV, number 11 on Linux, the expected
  // text is "cause: fatal signal 11 (SIGSEGV)".
  EXPECT_NE(
      report.find("cause: fatal signal " + std::to_string(sig) + " (SIG" + sigabbrev_np(sig) + ")"),
      std::string::npos)
      << report;
  EXPECT_NE(report.find("\ncollected by app services: yes\n"), std::string::npos) << report;
  EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
  EXPECT_NE(report.find("] hitched the trolley at the quarry\n"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignals,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT),
                         [](const auto& p) { return std::string(sigabbrev_np(p.param)); });

TEST_F(AppServices, TheHandlerThatWasThereBeforeStillRuns) {
  const int status = inChild([&] {
    // The exit code is the proof: had this handler not run after the report was written, the child
    // would have died of the signal or come back with 97.
    signal(SIGSEGV, [](int) { _exit(42); });
    startCrashReports();
    raise(SIGSEGV);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 42);
  const auto texts = reports();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("(SIGSEGV)"), std::string::npos) << texts[0];
}

// `cause` is the whole text after "cause: ", up to the end of that line.
struct ExceptionCase {
  bool fatal;
  const char* cause;
};

class UncaughtExceptions : public AppServices,
                           public ::testing::WithParamInterface<ExceptionCase> {};

TEST_P(UncaughtExceptions, AnUncaughtExceptionIsReportedOnceAndEndsInAnAbort) {
  const int status = inChild([&] {
    signal(SIGABRT, SIG_DFL);
    startCrashReports();
    appservices::service().setReportUncaughtExceptionsAsFatal(GetParam().fatal);
    appservices::service().defaultApp();
    // Thrown on a thread of its own, where no test framework code can catch it, so it reaches
    // std::terminate. The join keeps the child's main thread from getting to _exit first.
    std::thread([] { throw std::runtime_error("the axle snapped"); }).join();
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const auto texts = reports();
  // An uncaught exception also ends in SIGABRT, so with the switch on there are two occasions to
  // report. Only one report may result.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find(std::string("cause: ") + GetParam().cause + "\n"), std::string::npos)
      << texts[0];
}

// With the switch off the exception itself is not reported. The abort that follows it is, as
// signal 6.
INSTANTIATE_TEST_SUITE_P(
    Switch, UncaughtExceptions,
    ::testing::Values(ExceptionCase{true,
                                    "uncaught exception std::runtime_error: the axle snapped"},
                      ExceptionCase{false, "fatal signal 6 (SIGABRT)"}),
    [](const auto& p) { return std::string(p.param.fatal ? "Fatal" : "NotSwitched"); });

TEST_F(AppServices, ACrashBeforeTheSdkStartsIsReportedAsNotCollected) {
  const int status = inChild([&] {
    signal(SIGILL, SIG_DFL);
    startCrashReports();
    raise(SIGILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto texts = reports();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("(SIGILL)\npid: "), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("\ncollected by app services: no\n"), std::string::npos) << texts[0];
}

TEST_F(AppServices, TheReportHoldsTheNewestFiftyLogLinesEachCutTo256Bytes) {
  const int status = inChild([&] {
    signal(SIGSEGV, SIG_DFL);
    startCrashReports();
    // Each message is 307 or 308 bytes long, well over the limit of 256. Of the 80 lines, the last
    // fifty are 31 to 80.
    for (int i = 1; i <= 80; ++i) log::info("line " + std::to_string(i) + std::string(300, '~'));
    raise(SIGSEGV);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto texts = reports();
  ASSERT_EQ(texts.size(), 1u);
  const std::string& report = texts[0];
  EXPECT_EQ(report.find("] line 30~"), std::string::npos) << "older than the last 50";
  const std::string cut = std::string(256 - std::string("line 31").size(), '~');
  EXPECT_NE(report.find("] line 31" + cut + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("] line 80" + cut + "\n"), std::string::npos) << report;
  EXPECT_LT(report.find("] line 31~"), report.find("] line 80~")) << "oldest first";
}

// The logger holds its lock while it writes to standard error; with standard error a full
// pipe, a writer stays stuck there holding it. A crash on another thread still reports.
TEST_F(AppServices, ACrashWhileTheLoggerIsStuckMidLineStillReportsTheLastLines) {
  const int status = inChild([&] {
    signal(SIGSEGV, SIG_DFL);
    startCrashReports();
    int pipeEnds[2];
    // From here standard error is a pipe that nobody reads. Exit code 3 marks a failed setup, not
    // a failed report.
    if (pipe(pipeEnds) != 0 || dup2(pipeEnds[1], STDERR_FILENO) < 0) _exit(3);
    const int capacity = fcntl(pipeEnds[0], F_GETPIPE_SZ);
    log::info("the trolley is hitched");
    // Turned on only after the redirection, so that the echoed lines go into the pipe and fill it.
    log::setEcho(true);
    std::thread([] {
      for (;;) log::info("mud on the road");
    }).detach();
    // A write blocks once the pipe has less room than the line; lines are shorter than 64.
    for (int queued = 0; capacity - queued >= 64;) {
      std::this_thread::yield();
      ioctl(pipeEnds[0], FIONREAD, &queued);
    }
    // raise signals the calling thread, so the crash comes from a thread other than the one stuck
    // in the logger. A reporter that waited for the logger's lock would hang here, and so would
    // waitpid in the parent.
    raise(SIGSEGV);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const auto texts = reports();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("] mud on the road\n"), std::string::npos) << texts[0];
}

TEST_F(AppServices, ACrashFolderThatIsASymbolicLinkIsRefusedAndNothingGoesThroughIt) {
  const auto elsewhere = engine.dir() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directories(dataDir());
  // The link's target exists and is a folder, so the link itself is the only reason to refuse it.
  std::filesystem::create_directory_symlink(elsewhere, crashDir());
  const int status = inChild([&] {
    signal(SIGSEGV, SIG_DFL);
    // Exit code 4 marks a start that wrongly succeeded. After the refusal the child still crashes,
    // to show that no report is written through the link.
    if (startCrashReports()) _exit(4);
    raise(SIGSEGV);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  // Repeated in the parent because the error the child logged stayed in the child's memory.
  EXPECT_FALSE(engine::crash_reporter::start(crashDir()));
  EXPECT_TRUE(engine.loggedError("'" + crashDir().string() + "' is a symbolic link"));
  EXPECT_FALSE(engine::crash_reporter::running());
}

}  // namespace
}  // namespace mh
