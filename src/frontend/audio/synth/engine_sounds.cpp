// The engine: its running note and its start. Both come from one model of a four-cylinder
// engine: each firing kicks the exhaust's and the block's resonances and a little
// combustion noise, the four cylinders each a touch different (the lope), over the low
// harmonics of the firing rate.
#include <array>
#include <cmath>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/noise.h"
#include "frontend/audio/dsp/oscillator.h"
#include "frontend/audio/dsp/soft_clip.h"
#include "frontend/audio/dsp/state_variable_filter.h"
#include "frontend/audio/synth/clip_recipes.h"
#include "frontend/audio/synth/sound_shapes.h"

namespace mh::frontend::synth {
namespace {

constexpr float kIdleFirings = 36;  // firings a second at idle: 36 whole ones in the 1 s loop
constexpr std::array kCylinders = {1.0f, 0.84f, 0.93f, 0.78f};  // each one's strength
constexpr int kPulseFrames = 120;                               // 2.5 ms: how long a firing pushes
constexpr float kGrit = 0.6f;                                   // drive into the saturation

class EngineModel {
 public:
  EngineModel()
      : exhaust_(120, 2.5f), block_(330, 3.5f), valves_(1500, 5), combustion_(900, 1), noise_(36) {}

  // One frame of the engine turning `firings` times a second.
  float next(float firings) {
    phase_ += firings / kSampleRate;
    if (phase_ >= 1) {
      phase_ -= 1;
      pulse_ = 0;
      strength_ = kCylinders[cylinder_++ % kCylinders.size()];
    }
    float push = 0;
    if (pulse_ < kPulseFrames)
      push = strength_ * dsp::sine(0.5f * static_cast<float>(pulse_++) / kPulseFrames);
    heat_ = heat_ * 0.9965f + push * 0.004f;  // the noise swells with each firing
    const float resonances = 1.6f * exhaust_.bandPass(push) + 0.8f * block_.bandPass(push) +
                             0.12f * valves_.bandPass(push);
    float harmonics = 0;
    for (int n = 1; n <= 6; ++n) {
      const auto order = static_cast<float>(n);
      harmonics += dsp::sine(order * phase_ + 0.13f * order) / (order * 1.5f);
    }
    const float hiss = combustion_.bandPass(noise_.white()) * heat_ * 10;
    const float raw = 0.5f * resonances + 0.18f * harmonics * (0.6f + 0.4f * strength_) + hiss;
    // Driven into saturation, as an exhaust is: the firing peaks round off, the note grits
    // up and holds its loudness between them.
    return dsp::softClip(kGrit * raw);
  }

 private:
  dsp::StateVariableFilter exhaust_, block_, valves_, combustion_;
  dsp::Noise noise_;
  float phase_ = 0;           // of the firing cycle, 0..1
  int pulse_ = kPulseFrames;  // frames into the current firing's push
  float strength_ = 1;        // the current cylinder's
  unsigned cylinder_ = 0;     // firings so far
  float heat_ = 0;            // the combustion noise's level
};

// The revs during a start: still, then the catch, a blip, and settling to idle (times the
// idle firing rate).
float startRevs(float t) {
  if (t < 0.75f) return 0;
  if (t < 0.95f) return 0.5f + 1.6f * (t - 0.75f) / 0.2f;
  return 1 + 1.1f * std::exp(-(t - 0.95f) / 0.18f);
}

}  // namespace

void makeEngineLoop(ClipBuffer& out) {
  // Two laps: the first lets the resonances settle, so the second joins its own start.
  EngineModel engine;
  for (std::size_t f = 0; f < out.frames(); ++f) engine.next(kIdleFirings);
  for (std::size_t f = 0; f < out.frames(); ++f)
    out.add(static_cast<std::ptrdiff_t>(f), engine.next(kIdleFirings), ClipBuffer::Pan{});
}

void makeEngineStart(ClipBuffer& out) {
  // The starter whines and the engine chugs over its compressions, then it catches.
  dsp::Oscillator starter;
  dsp::StateVariableFilter whine(1200, 0.8f);
  EngineModel engine;
  constexpr float kCatch = 0.75f;
  for (std::size_t f = 0; f < out.frames(); ++f) {
    const float t = static_cast<float>(f) / kSampleRate;
    float v = 0;
    if (t < kCatch + 0.05f) {
      starter.setFrequency(170 + 60 * t);
      const float fade = t < kCatch ? 1 : 1 - (t - kCatch) / 0.05f;
      v += 0.25f * whine.lowPass(starter.saw()) * fade;
    }
    const float revs = startRevs(t);
    const float running = std::clamp((t - kCatch) / 0.05f, 0.0f, 1.0f);
    if (revs > 0) v += engine.next(kIdleFirings * revs) * running * (0.7f + 0.3f * revs);
    out.add(static_cast<std::ptrdiff_t>(f), v, ClipBuffer::Pan{});
  }
  for (int k = 0; k < 5; ++k) thump(out, 0.05 + 0.14 * k, 95, 60, 0.05f, 0.5f);
  out.fadeOut(0.5);
}

}  // namespace mh::frontend::synth
