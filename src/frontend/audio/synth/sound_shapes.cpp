#include "frontend/audio/synth/sound_shapes.h"

#include <cmath>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/decay.h"
#include "frontend/audio/dsp/one_pole.h"
#include "frontend/audio/dsp/oscillator.h"
#include "frontend/audio/dsp/reverb.h"

namespace mh::frontend::synth {
namespace {

constexpr float kFadeToSilence = 6.9f;  // time constants to fall by 60 dB

std::ptrdiff_t frameAt(double seconds) { return std::lround(seconds * kSampleRate); }
std::ptrdiff_t lengthOf(float decay) {
  return static_cast<std::ptrdiff_t>(kFadeToSilence * decay * kSampleRate);
}

}  // namespace

void ring(ClipBuffer& out, double at, float hz, float decay, float level, float pan) {
  dsp::Oscillator tone(hz);
  dsp::Decay fall(decay, level);
  const auto start = frameAt(at);
  const auto where = ClipBuffer::pan(pan);
  for (std::ptrdiff_t i = 0, n = lengthOf(decay); i < n; ++i)
    out.add(start + i, tone.sine() * fall.next(), where);
}

void burst(ClipBuffer& out, dsp::Noise& noise, double at, float lowHz, float highHz, float decay,
           float level, float pan) {
  dsp::OnePole aboveLow(lowHz), belowHigh(highHz), belowHigh2(highHz);
  dsp::Decay fall(decay, level);
  const auto start = frameAt(at);
  const auto where = ClipBuffer::pan(pan);
  constexpr float kRise = 0.001f * kSampleRate;
  for (std::ptrdiff_t i = 0, n = lengthOf(decay); i < n; ++i) {
    const float band = belowHigh2.lowPass(belowHigh.lowPass(aboveLow.highPass(noise.white())));
    const float rise = std::min(1.0f, static_cast<float>(i) / kRise);
    out.add(start + i, band * rise * fall.next(), where);
  }
}

void thump(ClipBuffer& out, double at, float fromHz, float toHz, float decay, float level,
           float pan) {
  dsp::Oscillator tone;
  dsp::Decay glide(decay / 4), fall(decay, level);
  const auto start = frameAt(at);
  const auto where = ClipBuffer::pan(pan);
  for (std::ptrdiff_t i = 0, n = lengthOf(decay); i < n; ++i) {
    tone.setFrequency(toHz + (fromHz - toHz) * glide.next());
    out.add(start + i, tone.sine() * fall.next(), where);
  }
}

void addRoom(ClipBuffer sound, ClipBuffer& to, float size, float damping, float wet) {
  constexpr double kRingTime = 2.0;  // s the room hears of a ring's end before its start
  dsp::Reverb reverb(size, damping);
  sound.processAll([&](std::span<float> samples) { reverb.process(samples); }, framesIn(kRingTime));
  to.mix(sound, wet);
}

}  // namespace mh::frontend::synth
