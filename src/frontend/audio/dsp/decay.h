#pragma once
// An exponential fall from 1 towards 0, a frame a read: the loudness of a hit, or a
// modulation dying away. Cheaper than calling exp() every frame.

#include <cmath>

#include "frontend/audio/audio_format.h"

namespace mh::frontend::dsp {

class Decay {
 public:
  /// Falls to 1/e in `seconds` (above 0), starting from `from`.
  explicit Decay(float seconds, float from = 1) noexcept
      : level_(from), keep_(std::exp(-1 / (seconds * kSampleRate))) {}
  /// The level, then one frame on.
  float next() noexcept {
    const float out = level_;
    level_ *= keep_;
    return out;
  }

 private:
  float level_;  // now
  float keep_;   // share kept a frame, 0..1
};

}  // namespace mh::frontend::dsp
