#include "engine/sdk/internal/crash_reporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <system_error>
#include <typeinfo>

#include "engine/core/internal/log_tail.h"
#include "engine/core/log.h"

namespace mh::engine::crash_reporter {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kBacktraceDepth = 64;
constexpr std::size_t kLogLines = 50;

// Everything the handlers read is set up beforehand, so that they need no allocation.
struct sigaction gPrevious[kSignalCount];
std::atomic<int> gDirectory{-1};  // the crash folder, open; reports are made inside it
std::atomic<bool> gRunning{false};
std::atomic<bool> gExceptionsFatal{false};
std::atomic<bool> gCollected{false};
std::atomic_flag gReporting = ATOMIC_FLAG_INIT;  // the first crash of the process reports
std::terminate_handler gPreviousTerminate = nullptr;
// A stack overflow leaves no stack for the handler: it runs on this one.
alignas(16) char gAltStack[64 * 1024];
bool gOwnAltStack = false;

const char* signalName(int sig) noexcept {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
  }
  return "unknown signal";
}

int slot(int sig) noexcept {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) return i;
  return -1;
}

/// Writes `value` in decimal, at least `minDigits` digits, into `out` (24 chars are
/// enough); returns the length. Safe in a signal handler, unlike the standard formatters.
std::size_t formatNumber(char* out, long long value, int minDigits = 1) noexcept {
  char reversed[24];
  int n = 0;
  const bool negative = value < 0;
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                  : static_cast<unsigned long long>(value);
  do {
    reversed[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while ((v > 0 || n < minDigits) && n < 20);
  std::size_t length = 0;
  if (negative) out[length++] = '-';
  while (n > 0) out[length++] = reversed[--n];
  return length;
}

/// Writes to a file descriptor with async-signal-safe calls only.
class Writer {
 public:
  explicit Writer(int fd) noexcept : fd_(fd) {}

  void text(const char* s) noexcept { bytes(s, std::strlen(s)); }
  void bytes(const char* s, std::size_t n) noexcept {
    while (n > 0) {
      const ssize_t written = ::write(fd_, s, n);
      if (written <= 0) return;
      s += written;
      n -= static_cast<std::size_t>(written);
    }
  }
  void number(long long value) noexcept {
    char digits[24];
    bytes(digits, formatNumber(digits, value));
  }

 private:
  int fd_;
};

/// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void civilFromDays(long long days, long long& year, int& month, int& day) noexcept {
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

/// Makes crash-YYYYMMDD-HHMMSS-PID.txt in the crash folder, or returns -1. A name that is
/// taken (a link planted there, say) is never opened.
int openReport() noexcept {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long long year = 0;
  int month = 0, day = 0;
  civilFromDays(now.tv_sec / 86400, year, month, day);
  const long long secondOfDay = now.tv_sec % 86400;

  char name[64];
  std::size_t n = 0;
  const auto put = [&](const char* text) {
    while (*text && n + 1 < sizeof(name)) name[n++] = *text++;
  };
  const auto putNumber = [&](long long value, int digits) {
    char buffer[24];
    buffer[formatNumber(buffer, value, digits)] = '\0';
    put(buffer);
  };
  put("crash-");
  putNumber(year, 4);
  putNumber(month, 2);
  putNumber(day, 2);
  put("-");
  putNumber(secondOfDay / 3600, 2);
  putNumber(secondOfDay / 60 % 60, 2);
  putNumber(secondOfDay % 60, 2);
  put("-");
  putNumber(getpid(), 1);
  put(".txt");
  name[n] = '\0';
  return ::openat(gDirectory.load(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0644);
}

void unblock(int sig) noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

[[noreturn]] void dieByDefault(int sig) noexcept {
  ::signal(sig, SIG_DFL);
  unblock(sig);
  ::raise(sig);
  _exit(128 + sig);
}

/// The newest lines of the log, from the tail the logger keeps for this: no lock, no
/// allocation, so a crash in the middle of logging cannot stop the report.
void writeLogLines(Writer& out) noexcept {
  out.text("last log lines:\n");
  log::tail().forEachRecent(kLogLines, [&out](const log::TailLine& line) {
    const long long millis = line.millis < 0 ? 0 : line.millis;
    char fraction[24];
    formatNumber(fraction, millis % 1000, 3);
    out.text(line.level == log::Level::error ? "[error " : "[info ");
    out.number(millis / 1000);
    out.text(".");
    out.bytes(fraction, 3);
    out.text("] ");
    out.bytes(line.text, line.length);
    out.text("\n");
  });
}

/// The report: the cause (written by `writeCause`), the process, a backtrace, the log.
template <class WriteCause>
void writeReport(const WriteCause& writeCause) {
  const int fd = openReport();
  if (fd < 0) return;
  Writer out(fd);
  out.text("Mudhaul crash report\ncause: ");
  writeCause(out);
  out.text("\npid: ");
  out.number(getpid());
  out.text(gCollected ? "\ncollected by app services: yes" : "\ncollected by app services: no");
  out.text("\nbacktrace:\n");
  void* frames[kBacktraceDepth];
  const int depth = backtrace(frames, kBacktraceDepth);
  backtrace_symbols_fd(frames, depth, fd);
  writeLogLines(out);
  fsync(fd);
  ::close(fd);
}

/// Hands the signal on to whoever handled it before, else to its default action.
[[noreturn]] void dieAsBefore(int sig, siginfo_t* info, void* context) noexcept {
  const int i = slot(sig);
  if (i >= 0) {
    const struct sigaction previous = gPrevious[i];
    sigaction(sig, &previous, nullptr);
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
      previous.sa_sigaction(sig, info, context);
    } else if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
               previous.sa_handler != SIG_IGN) {
      previous.sa_handler(sig);
    }
  }
  // The earlier handler came back, or there was none: the signal ends the process.
  dieByDefault(sig);
}

void onFatalSignal(int sig, siginfo_t* info, void* context) {
  if (!gReporting.test_and_set()) {
    writeReport([sig](Writer& out) {
      out.text("fatal signal ");
      out.number(sig);
      out.text(" (");
      out.text(signalName(sig));
      out.text(")");
    });
  }
  dieAsBefore(sig, info, context);
}

std::string demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && readable ? readable : name;
  std::free(readable);
  return out;
}

[[noreturn]] void onTerminate() {
  if (gExceptionsFatal && !gReporting.test_and_set()) {
    std::string type;
    std::string message;
    if (const std::type_info* t = abi::__cxa_current_exception_type()) type = demangle(t->name());
    if (const std::exception_ptr e = std::current_exception()) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        message = x.what();
      } catch (...) {
        message = "(not a std::exception)";
      }
    }
    writeReport([&](Writer& out) {
      if (type.empty()) {
        out.text("std::terminate called without an active exception");
        return;
      }
      out.text("uncaught exception ");
      out.text(type.c_str());
      out.text(": ");
      out.text(message.c_str());
    });
  }
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

}  // namespace

bool start(const std::filesystem::path& directory) {
  const std::string shown = "'" + log::excerpt(directory.string()) + "'";
  struct stat found {};
  if (::lstat(directory.c_str(), &found) == 0 && S_ISLNK(found.st_mode)) {
    log::error("crash reports: " + shown +
               " is a symbolic link; reports are never written through one, so none are kept");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    log::error("crash reports: cannot create " + shown + ": " + ec.message());
    return false;
  }
  // Held open, so that the folder the handler writes into is the one checked here.
  const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    log::error("crash reports: cannot open " + shown + ": " + std::strerror(errno));
    return false;
  }
  const int previous = gDirectory.exchange(folder);
  if (previous >= 0) ::close(previous);
  gReporting.clear();

  // The first backtrace() loads the unwinder, which allocates: do it now, not in a handler.
  void* warm[1];
  backtrace(warm, 1);

  if (gRunning.exchange(true)) return true;

  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t own{};
    own.ss_sp = gAltStack;
    own.ss_size = sizeof(gAltStack);
    gOwnAltStack = sigaltstack(&own, nullptr) == 0;
  }
  struct sigaction ours {};
  ours.sa_sigaction = onFatalSignal;
  ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&ours.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &ours, &gPrevious[i]);
  gPreviousTerminate = std::set_terminate(onTerminate);
  return true;
}

void stop() noexcept {
  if (!gRunning.exchange(false)) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  std::set_terminate(gPreviousTerminate);
  gPreviousTerminate = nullptr;
  const int folder = gDirectory.exchange(-1);
  if (folder >= 0) ::close(folder);
  if (gOwnAltStack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    gOwnAltStack = false;
  }
}

bool running() noexcept { return gRunning; }

void setCollected(bool collected) noexcept { gCollected = collected; }
bool collected() noexcept { return gCollected; }

void setReportUncaughtExceptions(bool fatal) noexcept { gExceptionsFatal = fatal; }
bool reportsUncaughtExceptions() noexcept { return gExceptionsFatal; }

}  // namespace mh::engine::crash_reporter
