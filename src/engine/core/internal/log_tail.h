#pragma once
// The last lines of the log, kept where a handler for a fatal signal can read them. The logger
// copies each line into a fixed ring of fixed-size slots; a reader copies them out again with
// atomic loads only: no lock, no allocation, nothing that a crash in the middle of a write
// could have left broken. Each slot is guarded by a sequence number (odd while it is being
// written), so a line caught half-written, or overwritten while it was read, is skipped.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"

namespace mh::log {

/// One line as the tail keeps it.
struct TailLine {
  static constexpr std::size_t kBytes = 256;  ///< longer lines keep their first kBytes bytes

  Level level = Level::info;  ///< as logged
  long long millis = 0;       ///< game time when written, ms
  std::size_t length = 0;     ///< bytes of `text` in use, at most kBytes
  char text[kBytes] = {};     ///< the line, not terminated
};

class LogTail {
 public:
  static constexpr std::size_t kSlots = 64;  ///< the most lines a reader can get

  /// Keeps `text` as the newest line. Writers must not overlap (the logger holds its lock).
  void record(Level level, double time, std::string_view text) noexcept;

  /// Calls `visit(const TailLine&)` for each of the newest `count` whole lines, oldest first.
  /// Async-signal-safe when `visit` is.
  template <class Visit>
  void forEachRecent(std::size_t count, Visit&& visit) const noexcept {
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    if (count > kSlots) count = kSlots;
    const std::uint64_t first = written > count ? written - count : 0;
    TailLine line;
    for (std::uint64_t number = first; number < written; ++number) {
      if (read(number, line)) visit(line);
    }
  }

 private:
  static constexpr std::size_t kWords = TailLine::kBytes / sizeof(std::uint64_t);
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "a handler may not lock");

  /// One line's storage; every field is atomic, so a reader racing the writer is well defined.
  struct Slot {
    std::atomic<std::uint64_t> sequence{0};  ///< odd while being written; bumped twice a write
    std::atomic<std::uint64_t> number{0};    ///< which line (from 0) the slot holds
    std::atomic<int> level{0};               ///< the line's Level
    std::atomic<long long> millis{0};        ///< game time, ms
    std::atomic<std::size_t> length{0};      ///< bytes of text
    std::atomic<std::uint64_t> words[kWords] = {};  ///< the text, 8 bytes a word
  };

  /// Copies line `number` into `line`; false when its slot holds another line or is mid-write.
  bool read(std::uint64_t number, TailLine& line) const noexcept;

  Slot slots_[kSlots];                     ///< line n lives in slot n % kSlots
  std::atomic<std::uint64_t> written_{0};  ///< lines recorded so far
};

/// The tail that mh::log writes every line into.
[[nodiscard]] const LogTail& tail() noexcept;

}  // namespace mh::log
