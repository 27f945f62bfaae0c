#pragma once
// The diagnostic log: standard error plus a ring buffer of recent lines that tools can read.
// The last lines are also kept where a crash handler can read them (internal/log_tail.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mh::log {

enum class Level { info, error };

struct Line {
  Level level = Level::info;
  std::string text;
  double time = 0;                ///< game time when written, s
  unsigned long long number = 0;  ///< counts every line the process wrote, from 1
};

void info(std::string_view text);
void error(std::string_view text);

/// Lines written at or after game time `since`, oldest first (at most the last 4096).
[[nodiscard]] std::vector<Line> recent(double since = 0);
/// When false, lines go only to the ring buffer (tests that expect errors stay quiet).
void setEcho(bool toStandardError);

/// The most bytes of outside text (a key, a path, a URL) that a message quotes.
inline constexpr std::size_t kQuoteLimit = 200;
/// `text` as a message quotes it: whole when it fits kQuoteLimit, else its first bytes (cut
/// between characters) followed by "... (N bytes)".
[[nodiscard]] std::string excerpt(std::string_view text);

}  // namespace mh::log
