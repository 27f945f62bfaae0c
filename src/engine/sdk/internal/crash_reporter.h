#pragma once
// Crash reports. Once started, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// writes a report into the crash folder, and the process then dies as it would have: the
// handler that was there before runs (a sanitiser's, say), or else the signal's default
// action. With uncaught exceptions reported as fatal, an uncaught exception writes a report
// naming its type and message before the process ends in the usual abort.
//
// The game starts it when the process starts, so that a crash at any moment leaves a report;
// the app-services SDK, once started, only marks the reports as collected by it. A report,
// crash-YYYYMMDD-HHMMSS-PID.txt (UTC), holds the cause, whether app services collect it, a
// backtrace and the last lines of the log (read from the log's tail, without locks or
// allocation). It is always a new file in the folder checked at start: never through a
// symbolic link. The handlers are process-wide: there is one crash reporter.

#include <filesystem>

namespace mh::engine::crash_reporter {

/// Starts reporting into `directory`, which it creates; false (one error logged) when it
/// cannot, or when `directory` is a symbolic link. A second start moves reports to the new
/// folder.
bool start(const std::filesystem::path& directory);
/// Puts the handlers that were there before back. Does nothing when not started.
void stop() noexcept;
[[nodiscard]] bool running() noexcept;

/// Whether the reports written from now on are collected by the app-services SDK (default
/// false: it has not started).
void setCollected(bool collected) noexcept;
[[nodiscard]] bool collected() noexcept;

/// Whether an uncaught exception is reported as a fatal crash of its own (default false:
/// it shows up as the SIGABRT it ends in).
void setReportUncaughtExceptions(bool fatal) noexcept;
[[nodiscard]] bool reportsUncaughtExceptions() noexcept;

}  // namespace mh::engine::crash_reporter
