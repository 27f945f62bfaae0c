#pragma once
// Hands a value from one thread to another without either ever waiting: three slots, one
// the writer fills, one the reader reads, and one in between that they swap with a single
// atomic exchange. The reader always gets the newest value published; older ones that it
// never fetched are dropped. The slots are reused, so a value that keeps its storage (a
// vector that is cleared, not freed) costs no allocation after the first few rounds, and
// the reader never allocates at all.

#include <array>
#include <atomic>

namespace mh::frontend {

template <class T>
class TripleBuffer {
 public:
  // --- the writer's thread -----------------------------------------------------------------
  /// The slot to fill; it holds what was written three publishes ago (or a default T).
  [[nodiscard]] T& back() noexcept { return slots_[back_]; }
  /// Makes the filled slot the newest value; back() is then another slot.
  void publish() noexcept {
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kSlot;
  }

  // --- the reader's thread -----------------------------------------------------------------
  /// Takes the newest published value, if one came since the last fetch; answers whether.
  bool fetch() noexcept {
    if (!(middle_.load(std::memory_order_acquire) & kFresh)) return false;
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kSlot;
    return true;
  }
  /// The value fetched last (a default T before the first).
  [[nodiscard]] const T& front() const noexcept { return slots_[front_]; }

 private:
  static constexpr unsigned kSlot = 3;   // the bits naming a slot
  static constexpr unsigned kFresh = 4;  // the middle slot holds a value not yet fetched

  std::array<T, 3> slots_{};
  std::atomic<unsigned> middle_{1};  // the slot in between, and kFresh
  unsigned back_ = 0;                // the writer's
  unsigned front_ = 2;               // the reader's
};

}  // namespace mh::frontend
