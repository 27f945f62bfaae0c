#pragma once
// Deterministic noise: the same seed gives the same sound on every run and machine
// (xorshift32), so the synthesised clips never change between runs.

#include <cstdint>

namespace mh::frontend::dsp {

class Noise {
 public:
  /// A seed of 0 is taken as 1 (xorshift never leaves 0).
  explicit Noise(std::uint32_t seed) noexcept : state_(seed ? seed : 1) {}

  /// White noise, -1..1.
  float white() noexcept {
    return static_cast<float>(static_cast<std::int32_t>(next())) * 0x1p-31f;
  }
  /// Uniform, 0..1 (1 excluded).
  float uniform() noexcept { return static_cast<float>(next() >> 8) * 0x1p-24f; }
  /// Uniform in lo..hi.
  float range(float lo, float hi) noexcept { return lo + (hi - lo) * uniform(); }
  /// Brown noise (-6 dB an octave), about -1..1: leaky integrated white. A looping clip
  /// shapes white noise instead (its end must lead into its start).
  float brown() noexcept {
    brown_ = 0.996f * brown_ + 0.06f * white();
    return brown_;
  }

 private:
  std::uint32_t next() noexcept {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  std::uint32_t state_;  // never 0
  float brown_ = 0;      // brown's integrator
};

}  // namespace mh::frontend::dsp
