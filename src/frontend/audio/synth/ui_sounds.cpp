// The user interface's sounds: a button's click, a coin, the delivery fanfare and the
// failed level's falling "wah-wah".
#include <cmath>
#include <numbers>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/decay.h"
#include "frontend/audio/dsp/envelope.h"
#include "frontend/audio/dsp/oscillator.h"
#include "frontend/audio/dsp/state_variable_filter.h"
#include "frontend/audio/music/note_event.h"
#include "frontend/audio/synth/clip_recipes.h"
#include "frontend/audio/synth/sound_shapes.h"

namespace mh::frontend::synth {
namespace {

using music::noteHz;

constexpr float kDt = 1.0f / kSampleRate;

// One brass note: three saws a little apart, through a low-pass that opens with the attack
// (the "blat") and settles; vibrato once it is held.
void brass(ClipBuffer& out, double at, double held, float hz, float level, float pan) {
  dsp::Oscillator saws[3] = {dsp::Oscillator(hz * 0.997f), dsp::Oscillator(hz),
                             dsp::Oscillator(hz * 1.004f)};
  dsp::StateVariableFilter tone;
  dsp::Envelope loudness(0.025f, 0.3f, 0.8f, 0.12f);
  dsp::Decay blat(0.12f);
  const auto start = static_cast<std::ptrdiff_t>(at * kSampleRate);
  const auto gate = static_cast<std::ptrdiff_t>(held * kSampleRate);
  const auto where = ClipBuffer::pan(pan);
  for (std::ptrdiff_t i = 0; !loudness.finished(); ++i) {
    if (i == gate) loudness.release();
    const float t = static_cast<float>(i) * kDt;
    const float wobble =
        1 + 0.004f * std::clamp((t - 0.25f) / 0.2f, 0.0f, 1.0f) * dsp::sine(5.5f * t);
    for (int s = 0; s < 3; ++s)
      saws[s].setFrequency(hz * wobble * (0.997f + 0.0035f * static_cast<float>(s)));
    const float opening = blat.next();
    if (i % 16 == 0) tone.set(hz * 2.5f + 2600 * opening, 1.1f);
    const float v = (saws[0].saw() + saws[1].saw() + saws[2].saw()) / 3;
    out.add(start + i, tone.lowPass(v) * loudness.next() * level, where);
  }
}

// One trombone note of the "wah-wah": a saw whose filter opens and closes like a mute
// waved over the bell, `wahs` times, drooping in pitch at its end.
void wah(ClipBuffer& out, double at, double held, float hz, int wahs, float vibrato) {
  dsp::Oscillator horn(hz);
  dsp::StateVariableFilter mute;
  dsp::Envelope loudness(0.03f, 0.2f, 0.85f, 0.06f);
  const auto start = static_cast<std::ptrdiff_t>(at * kSampleRate);
  const auto gate = static_cast<std::ptrdiff_t>(held * kSampleRate);
  for (std::ptrdiff_t i = 0; !loudness.finished(); ++i) {
    if (i == gate) loudness.release();
    const float u = std::min(1.0f, static_cast<float>(i) / static_cast<float>(gate));
    const float t = static_cast<float>(i) * kDt;
    const float droop = 1 - 0.03f * u * u * u;
    horn.setFrequency(hz * droop * (1 + vibrato * dsp::sine(6 * t)));
    const float open =
        0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * static_cast<float>(wahs) * u);
    if (i % 16 == 0) mute.set(350 + 1500 * open, 2.2f);
    out.add(start + i, mute.lowPass(horn.saw()) * loudness.next(), ClipBuffer::Pan{});
  }
}

}  // namespace

void makeClick(ClipBuffer& out) {
  dsp::Noise noise(11);
  burst(out, noise, 0, 2500, 9000, 0.0018f, 1.0f);
  ring(out, 0, 1850, 0.009f, 0.45f);
  ring(out, 0, 3700, 0.004f, 0.2f);
  out.fadeOut(0.01);
}

void makeCoin(ClipBuffer& out) {
  // Two bright notes, B5 then E6: a square's edge with a bell's ring under it.
  const float notes[2] = {noteHz(83), noteHz(88)};
  const double starts[2] = {0, 0.07};
  for (int n = 0; n < 2; ++n) {
    dsp::Oscillator edge(notes[n]), body(notes[n] * 2);
    dsp::Decay fall(n == 0 ? 0.5f : 0.085f);
    const auto from = static_cast<std::ptrdiff_t>(starts[n] * kSampleRate);
    const auto until = n == 0 ? static_cast<std::ptrdiff_t>(starts[1] * kSampleRate)
                              : static_cast<std::ptrdiff_t>(out.frames());
    for (std::ptrdiff_t f = from; f < until; ++f) {
      const float v = 0.6f * edge.square(0.5f) + 0.4f * body.sine();
      out.add(f, v * fall.next() * 0.5f, ClipBuffer::Pan{});
    }
  }
  out.fadeOut(0.02);
}

void makeFanfare(ClipBuffer& out) {
  // G4 C5 E5, a held G5, E5, and the held chord under the last G5, with a timpani and a
  // cymbal on the chord; in a hall.
  struct Call {
    double at, held;
    int pitch;
    float level, pan;
  };
  const Call calls[] = {
      {0.00, 0.11, 67, 0.8f, 0},     {0.14, 0.11, 72, 0.8f, 0},    {0.28, 0.11, 76, 0.85f, 0},
      {0.42, 0.34, 79, 0.9f, 0},     {0.82, 0.12, 76, 0.8f, 0},    {1.00, 1.15, 79, 1.0f, 0},
      {1.00, 1.15, 72, 0.6f, -0.4f}, {1.00, 1.15, 76, 0.6f, 0.4f}, {1.00, 1.15, 60, 0.55f, 0},
  };
  for (const Call& c : calls)
    brass(out, c.at, c.held, noteHz(static_cast<float>(c.pitch)), c.level, c.pan);
  thump(out, 1.0, 110, 65, 0.45f, 1.2f);
  dsp::Noise noise(2024);
  burst(out, noise, 1.0, 3500, 14000, 0.6f, 0.35f, -0.3f);
  burst(out, noise, 1.0, 3800, 14000, 0.6f, 0.35f, 0.3f);
  addRoom(ClipBuffer(out), out, 0.7f, 0.4f, 0.35f);
  out.fadeOut(0.3);
}

void makeFail(ClipBuffer& out) {
  // G3, F#3, F3, then a long E3 that wobbles: the sad trombone.
  wah(out, 0.00, 0.28, noteHz(55), 1, 0);
  wah(out, 0.33, 0.28, noteHz(54), 1, 0);
  wah(out, 0.66, 0.28, noteHz(53), 1, 0);
  wah(out, 1.00, 0.42, noteHz(52), 3, 0.012f);
  out.fadeOut(0.05);
}

}  // namespace mh::frontend::synth
