#pragma once
// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line one period
// long, losing its highs a little on every lap, as a guitar's or a bass's string does.

#include <vector>

#include "frontend/audio/dsp/noise.h"

namespace mh::frontend::dsp {

class PluckString {
 public:
  /// hz: the note, 20 up to 4000; ring: s for the sound to fall by 60 dB; brightness: 0 (a
  /// soft, thumbed pluck) to 1 (a pick); the noise gives the pluck its grain.
  PluckString(float hz, float ring, float brightness, Noise& noise);

  /// The string's sound, about -1..1, one frame on.
  float next() noexcept {
    const float out = line_[at_];
    const float averaged = 0.5f * (out + last_) * loss_;
    last_ = out;
    tuneOut_ = tune_ * (averaged - tuneOut_) + tuneIn_;
    tuneIn_ = averaged;
    line_[at_] = tuneOut_;
    if (++at_ == line_.size()) at_ = 0;
    return out;
  }
  /// Damps the string (a palm or a lifted finger): it falls by 60 dB in `ring` s from now.
  void damp(float ring) noexcept;

 private:
  std::vector<float> line_;  // one period of the string, frames
  std::size_t at_ = 0;       // the read and write point of the line
  float loss_ = 1;           // gain a lap, 0..1
  float hz_;                 // the note
  float tune_ = 0;           // all-pass coefficient: the fraction of a frame in the period
  float tuneIn_ = 0;         // the all-pass's last input
  float tuneOut_ = 0;        // the all-pass's last output
  float last_ = 0;           // the previous sample, for the lap's low-pass
};

}  // namespace mh::frontend::dsp
