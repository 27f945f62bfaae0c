// The cockpit's sounds: the horn, the indicator relay, the wipers, the gear lever, the seat
// belt and the door.
#include <cmath>
#include <numbers>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/envelope.h"
#include "frontend/audio/dsp/oscillator.h"
#include "frontend/audio/dsp/soft_clip.h"
#include "frontend/audio/dsp/state_variable_filter.h"
#include "frontend/audio/synth/clip_recipes.h"
#include "frontend/audio/synth/sound_shapes.h"

namespace mh::frontend::synth {
namespace {

constexpr float kDt = 1.0f / kSampleRate;

// The relay's click: a snap of noise and the two rings of its metal.
void relay(ClipBuffer& out, dsp::Noise& noise, double at, float high, float low, float level) {
  burst(out, noise, at, 1800, 12000, 0.0012f, level);
  ring(out, at, high, 0.006f, 0.5f * level);
  ring(out, at, low, 0.011f, 0.35f * level);
}

// One sweep of a wiper blade across the glass, `from` to `until` s, its pitch rising or
// falling with the blade's speed.
void sweep(ClipBuffer& out, dsp::Noise& noise, double from, double until, bool outward) {
  dsp::StateVariableFilter rubber;
  const auto start = static_cast<std::ptrdiff_t>(from * kSampleRate);
  const auto frames = static_cast<std::ptrdiff_t>((until - from) * kSampleRate);
  for (std::ptrdiff_t i = 0; i < frames; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(frames);
    const float speed = dsp::sine(0.5f * u);
    if (i % 16 == 0) rubber.set(700 + 700 * speed + (outward ? 150.0f : 0.0f), 1.8f);
    const float pan = outward ? 0.6f * u - 0.3f : 0.3f - 0.6f * u;
    out.add(start + i, rubber.bandPass(noise.white()) * speed * 0.5f, ClipBuffer::pan(pan));
  }
  thump(out, until, 140, 90, 0.03f, 0.25f);
}

}  // namespace

void makeHorn(ClipBuffer& out) {
  // Two horns a major third apart, square-ish reeds through the horn's band; they swell in
  // 15 ms, sag a little in pitch as they start, and stop with the button.
  const float tones[2] = {400, 502};
  dsp::Oscillator reeds[2] = {dsp::Oscillator(tones[0]), dsp::Oscillator(tones[1])};
  dsp::StateVariableFilter bell(1300, 1.3f), top(3500, 0.7f);
  dsp::Envelope loudness(0.015f, 0.1f, 0.9f, 0.025f);
  const auto release = static_cast<std::ptrdiff_t>(0.7 * kSampleRate);
  for (std::ptrdiff_t f = 0; f < static_cast<std::ptrdiff_t>(out.frames()); ++f) {
    if (f == release) loudness.release();
    const float t = static_cast<float>(f) * kDt;
    const float sag = 1 - 0.03f * std::exp(-t / 0.03f);
    float v = 0;
    for (int h = 0; h < 2; ++h) {
      reeds[h].setFrequency(tones[h] * sag);
      v += reeds[h].square(0.35f);
    }
    const float shaped = top.lowPass(bell.bandPass(v) + 0.3f * v);
    out.add(f, dsp::softClip(1.5f * shaped) * loudness.next(), ClipBuffer::Pan{});
  }
  out.fadeOut(0.01);
}

void makeIndicator(ClipBuffer& out) {
  // Tick as the lamp lights, a lower, softer tock as it goes out.
  dsp::Noise noise(7);
  relay(out, noise, 0.002, 2900, 4300, 1.0f);
  relay(out, noise, 0.25, 1700, 2500, 0.7f);
}

void makeWiper(ClipBuffer& out) {
  // Out and back, each ending on the stop, over the motor's hum.
  dsp::Noise noise(31);
  sweep(out, noise, 0.02, 0.56, true);
  sweep(out, noise, 0.62, 1.16, false);
  // 120 whole cycles in the 1.2 s loop; a first lap lets the filter settle, so the second
  // joins its own start.
  dsp::Oscillator motor(100);
  dsp::StateVariableFilter hum(380, 0.8f);
  for (std::size_t f = 0; f < out.frames(); ++f) hum.lowPass(motor.saw());
  for (std::size_t f = 0; f < out.frames(); ++f) {
    const float v = hum.lowPass(motor.saw()) * 0.06f;
    out.add(static_cast<std::ptrdiff_t>(f), v, ClipBuffer::Pan{});
  }
}

void makeGear(ClipBuffer& out) {
  // The lever's knock through the box, then the gear's teeth meeting.
  dsp::Noise noise(5);
  thump(out, 0, 120, 70, 0.05f, 0.8f);
  burst(out, noise, 0, 200, 2500, 0.012f, 0.7f);
  ring(out, 0, 620, 0.035f, 0.35f);
  ring(out, 0, 1480, 0.022f, 0.25f);
  ring(out, 0, 2330, 0.014f, 0.15f);
  burst(out, noise, 0.075, 400, 4000, 0.008f, 0.45f);
  ring(out, 0.075, 1020, 0.02f, 0.2f);
  out.fadeOut(0.02);
}

void makeSeatbelt(ClipBuffer& out) {
  // The tongue sliding in, then the latch's clack.
  dsp::Noise noise(19);
  burst(out, noise, 0, 3000, 12000, 0.004f, 0.35f);
  ring(out, 0, 3200, 0.006f, 0.25f);
  ring(out, 0, 5100, 0.004f, 0.15f);
  burst(out, noise, 0.12, 1500, 9000, 0.003f, 1.0f);
  ring(out, 0.12, 1900, 0.02f, 0.45f);
  ring(out, 0.12, 2950, 0.014f, 0.35f);
  ring(out, 0.12, 4400, 0.009f, 0.25f);
  thump(out, 0.12, 420, 300, 0.02f, 0.3f);
  out.fadeOut(0.03);
}

void makeDoor(ClipBuffer& out) {
  // The air pushed ahead of the door, the slam of the panel, the latch.
  dsp::Noise noise(23);
  dsp::StateVariableFilter air(500, 0.7f);
  const auto whoosh = static_cast<std::ptrdiff_t>(0.08 * kSampleRate);
  for (std::ptrdiff_t f = 0; f < whoosh; ++f) {
    const float u = static_cast<float>(f) / static_cast<float>(whoosh);
    out.add(f, air.lowPass(noise.white()) * u * u * 0.3f, ClipBuffer::Pan{});
  }
  thump(out, 0.08, 110, 62, 0.12f, 1.0f);
  ring(out, 0.08, 185, 0.08f, 0.35f);
  burst(out, noise, 0.08, 150, 1800, 0.03f, 0.6f);
  burst(out, noise, 0.09, 1500, 9000, 0.004f, 0.5f);
  ring(out, 0.09, 2100, 0.015f, 0.25f);
  ring(out, 0.09, 3400, 0.01f, 0.18f);
  ring(out, 0.16, 240, 0.05f, 0.08f);  // the panel's rattle settling
  out.fadeOut(0.05);
}

}  // namespace mh::frontend::synth
