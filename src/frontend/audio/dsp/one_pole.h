#pragma once
// A one-pole low-pass: smoothing a control, or a gentle tilt of a sound's tone.

#include <cmath>
#include <numbers>

#include "frontend/audio/audio_format.h"

namespace mh::frontend::dsp {

class OnePole {
 public:
  OnePole() = default;
  explicit OnePole(float cutoffHz) noexcept { setCutoff(cutoffHz); }
  /// Hz, above 0.
  void setCutoff(float hz) noexcept {
    a_ = 1 - std::exp(-2 * std::numbers::pi_v<float> * hz / kSampleRate);
  }
  /// The low-passed input.
  float lowPass(float x) noexcept { return y_ += a_ * (x - y_); }
  /// The input less its low-passed part.
  float highPass(float x) noexcept { return x - lowPass(x); }

 private:
  float a_ = 1;  // share of the step taken each frame, 0..1
  float y_ = 0;  // the low-passed state
};

}  // namespace mh::frontend::dsp
