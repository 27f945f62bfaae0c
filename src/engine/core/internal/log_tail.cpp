#include "engine/core/internal/log_tail.h"

#include <cstring>

namespace mh::log {

void LogTail::record(Level level, double time, std::string_view text) noexcept {
  const std::uint64_t number = written_.load(std::memory_order_relaxed);
  Slot& slot = slots_[number % kSlots];
  const std::uint64_t sequence = slot.sequence.load(std::memory_order_relaxed);
  slot.sequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);

  const std::size_t length = text.size() < TailLine::kBytes ? text.size() : TailLine::kBytes;
  slot.number.store(number, std::memory_order_relaxed);
  slot.level.store(static_cast<int>(level), std::memory_order_relaxed);
  // Game time is finite; anything else would make the conversion undefined.
  const bool sane = time > -1e15 && time < 1e15;
  slot.millis.store(sane ? static_cast<long long>(time * 1000.0) : 0, std::memory_order_relaxed);
  slot.length.store(length, std::memory_order_relaxed);
  for (std::size_t w = 0; w * sizeof(std::uint64_t) < length; ++w) {
    std::uint64_t word = 0;
    const std::size_t offset = w * sizeof(std::uint64_t);
    std::memcpy(&word, text.data() + offset,
                length - offset < sizeof word ? length - offset : sizeof word);
    slot.words[w].store(word, std::memory_order_relaxed);
  }

  slot.sequence.store(sequence + 2, std::memory_order_release);
  written_.store(number + 1, std::memory_order_release);
}

bool LogTail::read(std::uint64_t number, TailLine& line) const noexcept {
  const Slot& slot = slots_[number % kSlots];
  const std::uint64_t before = slot.sequence.load(std::memory_order_acquire);
  if (before % 2 != 0) return false;
  if (slot.number.load(std::memory_order_relaxed) != number) return false;
  line.level = static_cast<Level>(slot.level.load(std::memory_order_relaxed));
  line.millis = slot.millis.load(std::memory_order_relaxed);
  line.length = slot.length.load(std::memory_order_relaxed);
  if (line.length > TailLine::kBytes) return false;
  for (std::size_t w = 0; w * sizeof(std::uint64_t) < line.length; ++w) {
    const std::uint64_t word = slot.words[w].load(std::memory_order_relaxed);
    std::memcpy(line.text + w * sizeof(std::uint64_t), &word, sizeof word);
  }
  std::atomic_thread_fence(std::memory_order_acquire);
  return slot.sequence.load(std::memory_order_relaxed) == before;
}

}  // namespace mh::log
