#pragma once
// A phase-accumulating oscillator: sine, and band-limited saw and square (polyBLEP, so high
// notes do not alias into noise), and a triangle. Each read returns the value at the current
// phase and then advances one frame.

#include <cmath>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/fast_sine.h"

namespace mh::frontend::dsp {

class Oscillator {
 public:
  Oscillator() = default;
  /// At `hz`, starting at `phase` cycles (0..1).
  explicit Oscillator(float hz, float phase = 0) noexcept : phase_(phase) { setFrequency(hz); }

  /// Hz; 0 up to below half the sample rate.
  void setFrequency(float hz) noexcept { step_ = hz / kSampleRate; }
  [[nodiscard]] float phase() const noexcept { return phase_; }

  /// -1..1.
  float sine() noexcept { return advance(dsp::sine(phase_)); }
  /// Sine with its phase moved by `offset` cycles (phase modulation: FM voices).
  float sine(float offset) noexcept { return advance(dsp::sine(phase_ + offset)); }
  /// Rising saw, -1..1.
  float saw() noexcept { return advance(2 * phase_ - 1 - blep(phase_)); }
  /// Square, high for `width` (0..1) of the cycle.
  float square(float width = 0.5f) noexcept {
    float v = phase_ < width ? 1.0f : -1.0f;
    v += blep(phase_);
    const float fall = phase_ + 1 - width;
    v -= blep(fall >= 1 ? fall - 1 : fall);
    return advance(v);
  }
  /// The phase, cycles 0..1, then one frame on: for shapes built from the phase.
  float step() noexcept { return advance(phase_); }
  /// Triangle, -1..1 (its harmonics fall fast enough not to need band-limiting).
  float triangle() noexcept { return advance(4 * std::fabs(phase_ - 0.5f) - 1); }

 private:
  float advance(float value) noexcept {
    phase_ += step_;
    if (phase_ >= 1) phase_ -= 1;  // a step is always below a cycle
    return value;
  }
  // The polyBLEP correction around a step at phase 0.
  [[nodiscard]] float blep(float t) const noexcept {
    if (t < step_) {
      t /= step_;
      return t + t - t * t - 1;
    }
    if (t > 1 - step_) {
      t = (t - 1) / step_;
      return t * t + t + t + 1;
    }
    return 0;
  }

  float phase_ = 0;  // cycles, 0..1
  float step_ = 0;   // cycles a frame
};

}  // namespace mh::frontend::dsp
