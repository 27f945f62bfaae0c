#pragma once
// A state-variable filter: low, band and high pass of one input at once. It stays stable
// while its cutoff moves (the trapezoidal form), so sweeps are safe.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/audio/audio_format.h"

namespace mh::frontend::dsp {

class StateVariableFilter {
 public:
  struct Out {
    float low, band, high;
  };
  StateVariableFilter() = default;
  StateVariableFilter(float cutoffHz, float q) noexcept { set(cutoffHz, q); }
  /// Cutoff, Hz (kept below 0.45 of the sample rate); resonance q, 0.5 (soft) to 20 (ringing).
  void set(float cutoffHz, float q) noexcept {
    const float fc = std::clamp(cutoffHz, 5.0f, 0.45f * kSampleRate);
    const float g = std::tan(std::numbers::pi_v<float> * fc / kSampleRate);
    k_ = 1 / q;
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  Out process(float x) noexcept {
    const float v3 = x - s2_;
    const float v1 = a1_ * s1_ + a2_ * v3;
    const float v2 = s2_ + a2_ * s1_ + a3_ * v3;
    s1_ = 2 * v1 - s1_;
    s2_ = 2 * v2 - s2_;
    return {v2, v1, x - k_ * v1 - v2};
  }
  float lowPass(float x) noexcept { return process(x).low; }
  float bandPass(float x) noexcept { return process(x).band; }
  float highPass(float x) noexcept { return process(x).high; }

 private:
  float k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0;  // coefficients of the current setting
  float s1_ = 0, s2_ = 0;                   // the two integrators
};

}  // namespace mh::frontend::dsp
