// Weather and places: rain, thunder, birds by day, bats in the dark, mud under the wheels,
// and the swell under a cut-scene.
#include <cmath>
#include <numbers>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/decay.h"
#include "frontend/audio/dsp/envelope.h"
#include "frontend/audio/dsp/noise.h"
#include "frontend/audio/dsp/one_pole.h"
#include "frontend/audio/dsp/oscillator.h"
#include "frontend/audio/dsp/pink_filter.h"
#include "frontend/audio/dsp/state_variable_filter.h"
#include "frontend/audio/music/note_event.h"
#include "frontend/audio/synth/clip_recipes.h"
#include "frontend/audio/synth/sound_shapes.h"

namespace mh::frontend::synth {
namespace {

using dsp::Noise;
using dsp::Oscillator;
using dsp::StateVariableFilter;

constexpr float kDt = 1.0f / kSampleRate;
constexpr double kRunIn = 0.5;  // s of a loop's end its filters hear before its start

// A slow swell that comes round in whole cycles over the clip, so loops do not jump:
// 1 +- depth, starting `phase` cycles in.
float swell(double t, double length, int cycles, float depth, float phase = 0) {
  return 1 + depth * dsp::sine(static_cast<float>(cycles * t / length) + phase);
}

// A chirp: a sine gliding from `fromHz` to `toHz` over `seconds`, shaped like a bow.
void chirp(ClipBuffer& out, double at, double seconds, float fromHz, float toHz, float level,
           float pan, float trill = 0) {
  Oscillator voice;
  const auto start = static_cast<std::ptrdiff_t>(at * kSampleRate);
  const auto frames = static_cast<std::ptrdiff_t>(seconds * kSampleRate);
  const auto where = ClipBuffer::pan(pan);
  for (std::ptrdiff_t i = 0; i < frames; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(frames);
    const float t = static_cast<float>(i) * kDt;
    voice.setFrequency((fromHz + (toHz - fromHz) * u) * (1 + trill * dsp::sine(32 * t)));
    const float bow = dsp::sine(0.5f * u);
    out.add(start + i, voice.sine() * bow * bow * level, where);
  }
}

// A bubble: a sine whose pitch rises as it rises, dying fast.
void bubble(ClipBuffer& out, double at, float hz, float seconds, float level, float pan) {
  Oscillator voice;
  dsp::Decay fall(seconds / 3, level);
  const auto start = static_cast<std::ptrdiff_t>(at * kSampleRate);
  const auto where = ClipBuffer::pan(pan);
  for (std::ptrdiff_t i = 0, n = static_cast<std::ptrdiff_t>(seconds * kSampleRate); i < n; ++i) {
    const float t = static_cast<float>(i) * kDt;
    voice.setFrequency(hz * (1 + 2.5f * t / seconds));
    out.add(start + i, voice.sine() * fall.next() * std::min(1.0f, t / 0.002f), where);
  }
}

// Noise (pink, or brown: deeper) through a band, its level set by `level(t, length)`,
// added over the whole clip. The noise is laid down first and shaped after, with the
// shaping run in from the clip's end, so a loop's seam cannot be heard.
template <class Level>
void bed(ClipBuffer& out, Noise& noise, float lowHz, float highHz, float q, Level&& level,
         bool brown = false) {
  ClipBuffer raw(out.frames(), out.loops());
  for (std::size_t f = 0; f < out.frames(); ++f) {
    const float w = noise.white();
    raw.add(static_cast<std::ptrdiff_t>(f), w, w);
  }
  dsp::PinkFilter pink;
  dsp::OnePole deep(30);
  StateVariableFilter low(lowHz, q), high(highHz, q);
  const double length = ClipBuffer::seconds(static_cast<std::ptrdiff_t>(out.frames()));
  raw.process(
      [&](std::size_t f, float& l, float& r) {
        const float n = brown ? 12 * deep.lowPass(l) : pink.process(l);
        l = r = high.lowPass(low.highPass(n)) *
                level(ClipBuffer::seconds(static_cast<std::ptrdiff_t>(f)), length);
      },
      framesIn(kRunIn));
  out.mix(raw, 1);
}

}  // namespace

void makeRain(ClipBuffer& out) {
  Noise noise(808);
  // The hiss of the downpour, gusting twice and three times over the loop.
  bed(out, noise, 500, 7000, 0.7f, [](double t, double length) {
    return 0.35f * swell(t, length, 2, 0.15f) * swell(t, length, 3, 0.1f, 0.16f);
  });
  // Drops on leaves and the ground: small bright ticks, and heavier ones that plop.
  const double length = ClipBuffer::seconds(static_cast<std::ptrdiff_t>(out.frames()));
  for (int i = 0; i < static_cast<int>(110 * length); ++i) {
    const double at = noise.uniform() * length;
    const float size = noise.uniform();
    ring(out, at, noise.range(2200, 5200), noise.range(0.002f, 0.006f), 0.12f * size * size,
         noise.range(-0.9f, 0.9f));
  }
  for (int i = 0; i < static_cast<int>(9 * length); ++i) {
    const double at = noise.uniform() * length;
    bubble(out, at, noise.range(700, 1300), noise.range(0.02f, 0.05f), noise.range(0.04f, 0.1f),
           noise.range(-0.7f, 0.7f));
  }
}

void makeThunder(ClipBuffer& out) {
  Noise noise(1313);
  // The crack overhead, then the rolls coming back off the hills, each later, lower and
  // softer, from one side or the other.
  burst(out, noise, 0.03, 1200, 9000, 0.05f, 0.9f, -0.1f);
  burst(out, noise, 0.05, 300, 3000, 0.12f, 0.7f, 0.15f);
  struct Roll {
    double at;
    float level, decay, pan;
  };
  const Roll rolls[] = {{0.06, 1.0f, 0.5f, 0},
                        {0.45, 0.8f, 0.55f, -0.4f},
                        {0.95, 0.6f, 0.6f, 0.45f},
                        {1.55, 0.4f, 0.5f, -0.2f}};
  for (const Roll& r : rolls) {
    StateVariableFilter rumble(160, 0.8f), body(420, 1.2f);
    dsp::Envelope rise(0.07f, r.decay, 0, r.decay);
    const auto start = static_cast<std::ptrdiff_t>(r.at * kSampleRate);
    const auto where = ClipBuffer::pan(r.pan);
    for (std::ptrdiff_t i = 0; start + i < static_cast<std::ptrdiff_t>(out.frames()); ++i) {
      const float n = noise.brown() * 6;
      const float v = rumble.lowPass(n) + 0.3f * body.bandPass(n);
      out.add(start + i, v * rise.next() * r.level, where);
    }
  }
  out.fadeOut(0.6);
}

void makeBirds(ClipBuffer& out) {
  Noise noise(77);
  // A light breeze in the leaves.
  bed(out, noise, 300, 1800, 0.7f,
      [](double t, double length) { return 0.05f * swell(t, length, 1, 0.4f); });
  // A tit's "tsee-tsee-tsee" on the left, a warbler's trill on the right, a distant pair
  // of whistles.
  for (double call : {0.3, 2.4, 4.1}) {
    for (int c = 0; c < 3; ++c) {
      const double at = call + 0.11 * c + noise.range(0, 0.01f);
      chirp(out, at, 0.07, 3200, 4600 + noise.range(0, 300), 0.5f, -0.5f);
    }
  }
  for (double call : {1.1, 3.6}) {
    for (int n = 0; n < 12; ++n) {
      const float hz = n % 2 ? 3100 : 2600;
      chirp(out, call + 0.05 * n, 0.045, hz, hz * 1.08f, 0.35f, 0.45f, 0.03f);
    }
  }
  chirp(out, 5.0, 0.18, 1450, 1400, 0.2f, 0.1f);
  chirp(out, 5.25, 0.22, 1150, 1100, 0.2f, 0.1f);
}

void makeBats(ClipBuffer& out) {
  Noise noise(666);
  // The cave's low air, and its drip.
  bed(
      out, noise, 40, 260, 0.7f,
      [](double t, double length) { return 0.5f * swell(t, length, 1, 0.3f); }, true);
  ring(out, 1.7, 1850, 0.06f, 0.12f, 0.6f);
  ring(out, 3.3, 1720, 0.06f, 0.09f, -0.5f);
  // Squeaks, falling fast, in bursts from here and there.
  for (double burstAt : {0.2, 1.3, 2.2, 3.1}) {
    const float pan = noise.range(-0.8f, 0.8f);
    const int squeaks = 3 + static_cast<int>(noise.uniform() * 4);
    for (int s = 0; s < squeaks; ++s) {
      const double at = burstAt + 0.06 * s + noise.range(0, 0.02f);
      chirp(out, at, noise.range(0.015f, 0.03f), 9000, 6000, 0.3f, pan);
    }
  }
  // One flies past, left to right, its wings beating 14 times a second.
  StateVariableFilter wings(1500, 1.2f);
  const auto start = static_cast<std::ptrdiff_t>(2.6 * kSampleRate);
  const auto frames = static_cast<std::ptrdiff_t>(0.5 * kSampleRate);
  for (std::ptrdiff_t i = 0; i < frames; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(frames);
    const float beat = 0.5f + 0.5f * dsp::sine(14 * static_cast<float>(i) * kDt);
    const float pass = dsp::sine(0.5f * u);
    out.add(start + i, wings.bandPass(noise.white()) * beat * pass * 0.25f,
            ClipBuffer::pan(2 * u - 1));
  }
}

void makeMud(ClipBuffer& out) {
  Noise noise(42);
  // Churning: deep noise through a wet, resonant band that opens and closes twice a second.
  ClipBuffer churn(out.frames(), out.loops());
  for (std::size_t f = 0; f < out.frames(); ++f) {
    const float w = noise.white();
    churn.add(static_cast<std::ptrdiff_t>(f), w, w);
  }
  dsp::OnePole deep(30);
  StateVariableFilter slop;
  churn.process(
      [&](std::size_t f, float& l, float& r) {
        const float t = static_cast<float>(f) * kDt;
        const float open = 0.5f + 0.5f * dsp::sine(2 * t) * dsp::sine(0.5f * t);
        slop.set(220 + 480 * open, 3);
        l = r = slop.bandPass(48 * deep.lowPass(l)) * 0.6f;
      },
      framesIn(kRunIn));
  out.mix(churn, 1);
  // Bubbles bursting through and sucking squelches.
  for (int i = 0; i < 8; ++i)
    bubble(out, 0.25 * i + noise.range(0, 0.1f), noise.range(140, 260), noise.range(0.04f, 0.08f),
           noise.range(0.2f, 0.35f), noise.range(-0.5f, 0.5f));
  for (double at : {0.4, 1.35})
    burst(out, noise, at, 500, 1400, 0.05f, 0.35f, noise.range(-0.3f, 0.3f));
}

void makeCutscene(ClipBuffer& out) {
  // A dark chord swelling up and away: a D under A, D, F and E, slow detuned saws, with a
  // few high bell notes in a large room.
  const double length = ClipBuffer::seconds(static_cast<std::ptrdiff_t>(out.frames()));
  constexpr int kTones = 5;
  constexpr int kPitches[kTones] = {38, 57, 62, 65, 76};
  constexpr float kLevels[kTones] = {0.24f, 0.15f, 0.15f, 0.15f, 0.1f};
  Oscillator low[kTones], high[kTones];
  StateVariableFilter tone[kTones];
  for (int i = 0; i < kTones; ++i) {
    const float hz = music::noteHz(static_cast<float>(kPitches[i]));
    low[i].setFrequency(hz * 0.997f);
    high[i].setFrequency(hz * 1.003f);
    tone[i].set(900, 0.7f);
  }
  for (std::size_t f = 0; f < out.frames(); ++f) {
    const double t = ClipBuffer::seconds(static_cast<std::ptrdiff_t>(f));
    const float rise = dsp::sine(static_cast<float>(0.5 * t / length));
    float v = 0;
    for (int i = 0; i < kTones; ++i)
      v += tone[i].lowPass(low[i].saw() + high[i].saw()) * kLevels[i];
    out.add(static_cast<std::ptrdiff_t>(f), v * rise * rise, ClipBuffer::Pan{});
  }
  const int bells[] = {81, 86, 89, 88};
  for (int i = 0; i < 4; ++i)
    ring(out, 1.0 + 1.2 * i, music::noteHz(static_cast<float>(bells[i])), 0.5f, 0.12f,
         i % 2 ? 0.5f : -0.5f);
  addRoom(ClipBuffer(out), out, 0.85f, 0.5f, 0.5f);
}

}  // namespace mh::frontend::synth
