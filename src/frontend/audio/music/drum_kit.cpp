// The drum kit: a kick from a sine falling in pitch, snares from a tone under filtered noise,
// hats, a shaker and a crash from noise high-passed to their metal.
#include <algorithm>
#include <cmath>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/decay.h"
#include "frontend/audio/dsp/oscillator.h"
#include "frontend/audio/dsp/state_variable_filter.h"
#include "frontend/audio/music/instruments.h"

namespace mh::frontend::music {
namespace {

using dsp::Decay;
using dsp::Noise;
using dsp::Oscillator;
using dsp::StateVariableFilter;
using synth::ClipBuffer;

constexpr float kDt = 1.0f / kSampleRate;

// Runs `hit(t)` (t in s) for `seconds` from the strike's start at its level and place.
template <class Hit>
std::size_t sound(const Strike& s, float seconds, ClipBuffer& out, Hit&& hit) {
  const auto frames = static_cast<std::ptrdiff_t>(seconds * kSampleRate);
  for (std::ptrdiff_t i = 0; i < frames; ++i)
    out.add(s.start + i, hit(static_cast<float>(i) * kDt) * s.velocity, s.pan);
  return static_cast<std::size_t>(frames);
}

std::size_t kick(const Strike& s, ClipBuffer& out, Noise& noise) {
  Oscillator body;
  Decay sweep(0.035f), level(0.22f), click(0.0015f);
  return sound(s, 0.5f, out, [&](float) {
    body.setFrequency(48 + 100 * sweep.next());
    return 0.95f * (body.sine() * level.next() + 0.25f * noise.white() * click.next());
  });
}

std::size_t snare(const Strike& s, ClipBuffer& out, Noise& noise) {
  Oscillator drum(190);
  StateVariableFilter snares(1900, 0.8f);
  Decay head(0.045f), wires(0.085f);
  return sound(s, 0.35f, out, [&](float) {
    return 0.7f * (0.6f * drum.sine() * head.next() +
                   0.8f * snares.highPass(noise.white()) * wires.next());
  });
}

std::size_t brush(const Strike& s, ClipBuffer& out, Noise& noise) {
  StateVariableFilter bristles(3200, 0.7f);
  Decay level(0.07f);
  return sound(s, 0.3f, out, [&](float t) {
    const float swell = std::min(1.0f, t / 0.004f);
    return 0.5f * bristles.bandPass(noise.white()) * swell * level.next();
  });
}

std::size_t rim(const Strike& s, ClipBuffer& out, Noise& noise) {
  Oscillator high(1750), low(820);
  Decay ring(0.007f), tick(0.002f);
  return sound(s, 0.06f, out, [&](float) {
    return 0.6f * ((0.6f * high.sine() + 0.4f * low.sine()) * ring.next() +
                   0.3f * noise.white() * tick.next());
  });
}

std::size_t hat(const Strike& s, ClipBuffer& out, Noise& noise, float decay) {
  StateVariableFilter metal(7800, 0.9f);
  Decay level(decay);
  return sound(s, 7 * decay, out,
               [&](float) { return 0.45f * metal.highPass(noise.white()) * level.next(); });
}

std::size_t shaker(const Strike& s, ClipBuffer& out, Noise& noise) {
  StateVariableFilter beads(6200, 1.4f);
  Decay level(0.028f);
  return sound(s, 0.12f, out, [&](float t) {
    const float swell = std::min(1.0f, t / 0.012f);
    return 0.45f * beads.bandPass(noise.white()) * swell * level.next();
  });
}

std::size_t crash(const Strike& s, ClipBuffer& out, Noise& noise) {
  StateVariableFilter left(4200, 0.7f), right(4600, 0.7f);
  Decay ring(0.8f);
  const auto frames = static_cast<std::ptrdiff_t>(2.8f * kSampleRate);
  for (std::ptrdiff_t i = 0; i < frames; ++i) {
    const float swell = std::min(1.0f, static_cast<float>(i) * kDt / 0.002f);
    const float level = 0.35f * s.velocity * ring.next() * swell;
    out.add(s.start + i, left.highPass(noise.white()) * level,
            right.highPass(noise.white()) * level);
  }
  return static_cast<std::size_t>(frames);
}

}  // namespace

std::size_t playDrum(Instrument instrument, const Strike& strike, ClipBuffer& out, Noise& noise) {
  switch (instrument) {
    case Instrument::kick:
      return kick(strike, out, noise);
    case Instrument::snare:
      return snare(strike, out, noise);
    case Instrument::brush:
      return brush(strike, out, noise);
    case Instrument::rim:
      return rim(strike, out, noise);
    case Instrument::closedHat:
      return hat(strike, out, noise, 0.016f);
    case Instrument::openHat:
      return hat(strike, out, noise, 0.16f);
    case Instrument::shaker:
      return shaker(strike, out, noise);
    case Instrument::crash:
      return crash(strike, out, noise);
    default:
      return 0;
  }
}

}  // namespace mh::frontend::music
