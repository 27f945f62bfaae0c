#pragma once
// Crash reports. Once started, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// writes a report into the crash folder, and the process then dies as it would have: the
// handler that was there before runs (a sanitiser's, say), or else the signal's default
// action. With uncaught exceptions reported as fatal, an uncaught exception writes a report
// naming its type and message before the process ends in the usual abort.
//
// A report, crash-YYYYMMDD-HHMMSS-PID.txt (UTC), holds the cause, a backtrace and the last
// lines of the diagnostic log. The handlers are process-wide: there is one crash reporter.

#include <filesystem>

namespace mh::engine::crash_reporter {

/// Starts reporting into `directory`, which it creates; false (logged) when it cannot. A
/// second start moves reports to the new folder.
bool start(const std::filesystem::path& directory);
/// Puts the handlers that were there before back. Does nothing when not started.
void stop() noexcept;
[[nodiscard]] bool running() noexcept;

/// Whether an uncaught exception is reported as a fatal crash of its own (default false:
/// it shows up as the SIGABRT it ends in).
void setReportUncaughtExceptions(bool fatal) noexcept;
[[nodiscard]] bool reportsUncaughtExceptions() noexcept;

}  // namespace mh::engine::crash_reporter
