#pragma once
// The master bus's soft limiter: it follows the mix's peak (at once when it rises, over
// 150 ms when it falls) and turns the whole mix down just enough that no peak passes the
// ceiling, so loud moments (music, the engine, a coin and thunder at once) stay clean
// instead of clipping. Below the ceiling it leaves the sound exactly as it is.

#include <span>

namespace mh::frontend {

class MasterLimiter {
 public:
  /// Limits frames (left and right interleaved) in place.
  void process(std::span<float> frames) noexcept;
  /// The gain it applies now, 0..1 (1: not limiting).
  [[nodiscard]] float gain() const noexcept;

  static constexpr float kCeiling = 0.9f;  ///< no sample leaves above this, full scale 1

 private:
  float envelope_ = 0;  // the peak it follows, 0 or more
};

}  // namespace mh::frontend
