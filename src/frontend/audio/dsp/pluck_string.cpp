#include "frontend/audio/dsp/pluck_string.h"

#include <algorithm>
#include <cmath>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/one_pole.h"

namespace mh::frontend::dsp {
namespace {

// The gain a lap of `hz` that makes the sound fall by 60 dB in `ring` s.
float lapLoss(float hz, float ring) {
  return std::pow(10.0f, -3.0f / (std::max(ring, 0.01f) * hz));
}

}  // namespace

PluckString::PluckString(float hz, float ring, float brightness, Noise& noise) : hz_(hz) {
  // The lap's two-point average delays by half a frame; the rest is whole frames and an
  // all-pass for the fraction.
  const float period = kSampleRate / std::clamp(hz, 20.0f, 4000.0f) - 0.5f;
  const auto whole = static_cast<std::size_t>(period - 0.1f);
  const float fraction = period - static_cast<float>(whole);
  tune_ = (1 - fraction) / (1 + fraction);
  line_.resize(std::max<std::size_t>(whole, 2));
  OnePole tone(300 + 9000 * brightness * brightness);
  for (float& s : line_) s = tone.lowPass(noise.white());
  // Without its average the burst would thump.
  float mean = 0;
  for (float s : line_) mean += s;
  mean /= static_cast<float>(line_.size());
  for (float& s : line_) s -= mean;
  loss_ = lapLoss(hz, ring);
}

void PluckString::damp(float ring) noexcept { loss_ = std::min(loss_, lapLoss(hz_, ring)); }

}  // namespace mh::frontend::dsp
