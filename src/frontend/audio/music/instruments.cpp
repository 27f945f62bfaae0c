#include "frontend/audio/music/instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/envelope.h"
#include "frontend/audio/dsp/one_pole.h"
#include "frontend/audio/dsp/oscillator.h"
#include "frontend/audio/dsp/pluck_string.h"
#include "frontend/audio/dsp/state_variable_filter.h"

namespace mh::frontend::music {
namespace {

using dsp::Envelope;
using dsp::Oscillator;
using synth::ClipBuffer;

constexpr float kDt = 1.0f / kSampleRate;
constexpr std::size_t kLongestTail =
    std::size_t{4} * kSampleRate;  // frames after the release, at most

// Runs `voice(frame)` under `envelope` from the strike's start until the released envelope
// has faded, or for `dies` frames when the voice dies away by itself sooner, writing each
// sample at the strike's level and place. Answers the frames written.
template <class Voice>
std::size_t sound(const Strike& s, Envelope envelope, ClipBuffer& out, Voice&& voice,
                  std::size_t dies = SIZE_MAX) {
  std::size_t i = 0;
  for (const std::size_t end = std::min(s.held + kLongestTail, dies); i < end; ++i) {
    if (i == s.held) envelope.release();
    if (envelope.finished()) break;
    const float level = envelope.next() * s.velocity;
    out.add(s.start + static_cast<std::ptrdiff_t>(i), voice(i) * level, s.pan);
  }
  return i;
}

constexpr std::size_t kControlFrames = 32;  // a vibrato or a sweep moves this often (0.7 ms)

// A vibrato that sets in after `delay` s: the frequency factor at frame i.
float vibrato(std::size_t i, float rate, float depth, float delay) {
  const float t = static_cast<float>(i) * kDt;
  const float amount = std::clamp((t - delay) / 0.3f, 0.0f, 1.0f) * depth;
  return 1 + amount * dsp::sine(rate * t);
}

std::size_t electricPiano(const Strike& s, ClipBuffer& out) {
  Oscillator carrier(s.hz), modulator(s.hz);
  // The bark of the hammer fades into a round tone.
  float index = 0.25f;
  const float keep = std::exp(-kDt / 0.35f);
  return sound(s, Envelope(0.002f, 1.8f, 0, 0.08f), out, [&](std::size_t) {
    index = 0.04f + (index - 0.04f) * keep;
    return 0.6f * carrier.sine(index * modulator.sine());
  });
}

std::size_t bell(const Strike& s, ClipBuffer& out) {
  Oscillator carrier(s.hz), modulator(s.hz * 3.5f);
  float index = 0.3f;
  const float keep = std::exp(-kDt / 0.2f);
  return sound(s, Envelope(0.001f, 0.6f, 0, 0.18f), out, [&](std::size_t) {
    index *= keep;
    return 0.5f * carrier.sine(index * modulator.sine());
  });
}

// A plucked string (ring: s to fall by 60 dB; brightness 0..1), with a sine at its pitch
// under it at `sub` (0: none) for a bass's weight.
std::size_t pluckedString(const Strike& s, ClipBuffer& out, dsp::Noise& noise, float ring,
                          float brightness, float sub) {
  dsp::PluckString pluck(s.hz, ring, brightness, noise);
  Oscillator body(s.hz);
  float subLevel = sub;
  const float subKeep = std::exp(-kDt / (0.3f * ring + 0.05f));
  bool damped = false;
  // A string left ringing has fallen by 40 dB after two thirds of its ring time. The
  // envelope only lets the note go: the string makes its own decay.
  const auto rungOut = static_cast<std::size_t>(ring * 2 / 3 * kSampleRate);
  return sound(
      s, Envelope(0, 1000, 1, 0.06f), out,
      [&](std::size_t i) {
        if (!damped && i >= s.held) {
          pluck.damp(0.08f);
          damped = true;
        }
        if (sub <= 0) return pluck.next();
        subLevel *= subKeep;
        return pluck.next() + subLevel * body.sine();
      },
      rungOut);
}

std::size_t flute(const Strike& s, ClipBuffer& out, dsp::Noise& noise) {
  Oscillator tone(s.hz);
  dsp::OnePole breath(2500);
  return sound(s, Envelope(0.05f, 0.4f, 0.85f, 0.09f), out, [&](std::size_t i) {
    if (i % kControlFrames == 0) tone.setFrequency(s.hz * vibrato(i, 5.2f, 0.006f, 0.25f));
    // The second and third harmonics from the first: sin 2x = 2 sin x cos x and
    // sin 3x = 3 sin x - 4 sin^3 x.
    const float p = tone.step();
    const float sin1 = dsp::sine(p), cos1 = dsp::sine(p + 0.25f);
    const float v = sin1 + 0.22f * 2 * sin1 * cos1 + 0.06f * (3 * sin1 - 4 * sin1 * sin1 * sin1);
    return 0.55f * v + 0.05f * breath.lowPass(noise.white());
  });
}

std::size_t twangLead(const Strike& s, ClipBuffer& out) {
  Oscillator reed(s.hz), edge(s.hz);
  dsp::StateVariableFilter tone;
  float bite = 1;  // the filter's opening at the pluck, falling away
  const float biteKeep = std::exp(-kDt / 0.12f);
  return sound(s, Envelope(0.006f, 0.3f, 0.7f, 0.08f), out, [&](std::size_t i) {
    // Each note scoops up from 40 cents flat in 30 ms.
    const float t = static_cast<float>(i) * kDt;
    const float scoop = t < 0.03f ? std::exp2(-0.4f / 12 * (1 - t / 0.03f)) : 1;
    if (i % kControlFrames == 0 || t < 0.03f) {
      const float hz = s.hz * scoop * vibrato(i, 5.5f, 0.005f, 0.2f);
      reed.setFrequency(hz);
      edge.setFrequency(hz);
    }
    if (i % kControlFrames == 0) tone.set(1400 + 1800 * bite, 1.6f);
    bite *= biteKeep;
    const float v = 0.6f * reed.square(0.3f) + 0.4f * edge.saw();
    return 0.45f * tone.lowPass(v);
  });
}

std::size_t pad(const Strike& s, ClipBuffer& out) {
  Oscillator left(s.hz * 1.004f), right(s.hz * 0.996f);
  dsp::StateVariableFilter toneLeft(1100, 0.7f), toneRight(1100, 0.7f);
  Envelope envelope(0.4f, 1.2f, 0.75f, 0.35f);
  // Each side its own detuned saw: the two beat against each other across the stereo field.
  std::size_t i = 0;
  for (; i < s.held + kLongestTail; ++i) {
    if (i == s.held) envelope.release();
    if (envelope.finished()) break;
    const float level = 0.33f * envelope.next() * s.velocity;
    out.add(s.start + static_cast<std::ptrdiff_t>(i),
            toneLeft.lowPass(left.saw()) * level * s.pan.left,
            toneRight.lowPass(right.saw()) * level * s.pan.right);
  }
  return i;
}

}  // namespace

std::size_t play(Instrument instrument, const Strike& strike, ClipBuffer& out, dsp::Noise& noise) {
  switch (instrument) {
    case Instrument::electricPiano:
      return electricPiano(strike, out);
    case Instrument::bell:
      return bell(strike, out);
    case Instrument::guitar:
      return pluckedString(strike, out, noise, 2.5f, 0.55f, 0);
    case Instrument::mutedGuitar:
      return pluckedString(strike, out, noise, 0.16f, 0.7f, 0);
    case Instrument::roundBass:
      return pluckedString(strike, out, noise, 1.2f, 0.18f, 0.6f);
    case Instrument::pickedBass:
      return pluckedString(strike, out, noise, 0.5f, 0.5f, 0.5f);
    case Instrument::flute:
      return flute(strike, out, noise);
    case Instrument::twangLead:
      return twangLead(strike, out);
    case Instrument::pad:
      return pad(strike, out);
    default:
      return playDrum(instrument, strike, out, noise);
  }
}

}  // namespace mh::frontend::music
