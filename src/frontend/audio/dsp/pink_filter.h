#pragma once
// Turns white noise pink (-3 dB an octave, the balance of rain, wind and surf): white noise
// through a bank of one-pole filters (Paul Kellet's economy filter), within 0.05 dB from
// 9 Hz up. A filter, not a generator, so that a looping clip can run it in from its end.

namespace mh::frontend::dsp {

class PinkFilter {
 public:
  /// White noise (about -1..1) in, pink noise (about -1..1) out.
  float process(float white) noexcept {
    b0_ = 0.99765f * b0_ + white * 0.0990460f;
    b1_ = 0.96300f * b1_ + white * 0.2965164f;
    b2_ = 0.57000f * b2_ + white * 1.0526913f;
    return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
  }

 private:
  float b0_ = 0, b1_ = 0, b2_ = 0;  // the three poles' states
};

}  // namespace mh::frontend::dsp
