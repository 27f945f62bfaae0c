#include "engine/sdk/internal/crash_reporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <system_error>
#include <typeinfo>

#include "engine/core/log.h"

namespace mh::engine::crash_reporter {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kBacktraceDepth = 64;
constexpr std::size_t kLogLines = 50;
// Reading the log is the one step of a report that takes locks and allocates; if the
// crash left those broken, the watchdog ends the process after this long instead.
constexpr unsigned kLogWatchdogSeconds = 2;

// Everything the handlers read is set up beforehand, so that they need no allocation.
struct sigaction gPrevious[kSignalCount];
char gDirectory[4096];
std::atomic<bool> gRunning{false};
std::atomic<bool> gExceptionsFatal{false};
std::atomic_flag gReporting = ATOMIC_FLAG_INIT;  // the first crash of the process reports
std::terminate_handler gPreviousTerminate = nullptr;
volatile sig_atomic_t gDyingSignal = 0;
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

/// Opens crash-YYYYMMDD-HHMMSS-PID.txt in the crash folder, or returns -1.
int openReport() noexcept {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long long year = 0;
  int month = 0, day = 0;
  civilFromDays(now.tv_sec / 86400, year, month, day);
  const long long secondOfDay = now.tv_sec % 86400;

  char path[sizeof(gDirectory) + 64];
  std::size_t n = 0;
  const auto put = [&](const char* text) {
    while (*text && n + 1 < sizeof(path)) path[n++] = *text++;
  };
  const auto putNumber = [&](long long value, int digits) {
    char buffer[24];
    buffer[formatNumber(buffer, value, digits)] = '\0';
    put(buffer);
  };
  put(gDirectory);
  put("/crash-");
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
  path[n] = '\0';
  return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

void onWatchdog(int) {
  dieByDefault(gDyingSignal);
}

void writeLogLines(Writer& out) {
  out.text("last log lines:\n");
  ::signal(SIGALRM, onWatchdog);
  unblock(SIGALRM);
  alarm(kLogWatchdogSeconds);
  const std::vector<log::Line> lines = log::recent();
  const std::size_t first = lines.size() > kLogLines ? lines.size() - kLogLines : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "[%s %.3f] ",
                  lines[i].level == log::Level::error ? "error" : "info", lines[i].time);
    out.text(stamp);
    out.bytes(lines[i].text.data(), lines[i].text.size());
    out.text("\n");
  }
  alarm(0);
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
  gDyingSignal = sig;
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
    gDyingSignal = SIGABRT;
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
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    log::error("crash reports: cannot create " + directory.string() + ": " + ec.message());
    return false;
  }
  const std::string dir = directory.string();
  if (dir.size() + 1 > sizeof(gDirectory)) {
    log::error("crash reports: the folder path " + dir + " is too long");
    return false;
  }
  std::memcpy(gDirectory, dir.c_str(), dir.size() + 1);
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
  if (gOwnAltStack) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    gOwnAltStack = false;
  }
}

bool running() noexcept {
  return gRunning;
}

void setReportUncaughtExceptions(bool fatal) noexcept {
  gExceptionsFatal = fatal;
}
bool reportsUncaughtExceptions() noexcept {
  return gExceptionsFatal;
}

}  // namespace mh::engine::crash_reporter
