#include "frontend/audio/synth/clip_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "frontend/audio/audio_format.h"

namespace mh::frontend::synth {

ClipBuffer::ClipBuffer(std::size_t frames, bool loops)
    : frames_(frames), loops_(loops), samples_(2 * frames) {}

double ClipBuffer::seconds(std::ptrdiff_t frame) noexcept {
  return static_cast<double>(frame) / kSampleRate;
}

ClipBuffer::Pan ClipBuffer::pan(float position) noexcept {
  const float angle = (std::clamp(position, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
  constexpr float kCentre = std::numbers::sqrt2_v<float>;  // cos(pi/4) back to 1
  return {std::cos(angle) * kCentre, std::sin(angle) * kCentre};
}

namespace {

// Runs of frames are added eight at a time: a fixed count over pointers that do not alias
// is what the compiler turns into vector instructions at -O2, and the notes of a song make
// tens of millions of frames.
constexpr std::size_t kChunk = 8;

void addStereoChunk(float* __restrict to, const float* __restrict in, float left, float right) {
  for (std::size_t k = 0; k < kChunk; ++k) {
    to[2 * k] += in[2 * k] * left;
    to[2 * k + 1] += in[2 * k + 1] * right;
  }
}

void addMonoChunk(float* __restrict to, const float* __restrict in, float left, float right) {
  for (std::size_t k = 0; k < kChunk; ++k) {
    to[2 * k] += in[k] * left;
    to[2 * k + 1] += in[k] * right;
  }
}

void mixChunk(float* __restrict to, const float* __restrict from, float gain) {
  for (std::size_t k = 0; k < kChunk; ++k) to[k] += from[k] * gain;
}

void scaleChunk(float* __restrict samples, float gain) {
  for (std::size_t k = 0; k < kChunk; ++k) samples[k] *= gain;
}

}  // namespace

void ClipBuffer::add(std::ptrdiff_t start, std::span<const float> frames, Pan gains) noexcept {
  inRuns(start, static_cast<std::ptrdiff_t>(frames.size() / 2),
         [&](float* to, std::ptrdiff_t from, std::ptrdiff_t count) {
           const float* in = frames.data() + 2 * from;
           std::ptrdiff_t i = 0;
           constexpr auto kRun = static_cast<std::ptrdiff_t>(kChunk);
           for (; i + kRun <= count; i += kRun)
             addStereoChunk(to + 2 * i, in + 2 * i, gains.left, gains.right);
           for (; i < count; ++i) {
             to[2 * i] += in[2 * i] * gains.left;
             to[2 * i + 1] += in[2 * i + 1] * gains.right;
           }
         });
}

void ClipBuffer::addMono(std::ptrdiff_t start, std::span<const float> frames, Pan gains) noexcept {
  inRuns(start, static_cast<std::ptrdiff_t>(frames.size()),
         [&](float* to, std::ptrdiff_t from, std::ptrdiff_t count) {
           const float* in = frames.data() + from;
           std::ptrdiff_t i = 0;
           constexpr auto kRun = static_cast<std::ptrdiff_t>(kChunk);
           for (; i + kRun <= count; i += kRun)
             addMonoChunk(to + 2 * i, in + i, gains.left, gains.right);
           for (; i < count; ++i) {
             to[2 * i] += in[i] * gains.left;
             to[2 * i + 1] += in[i] * gains.right;
           }
         });
}

void ClipBuffer::mix(const ClipBuffer& other, float gain) noexcept {
  const std::size_t n = std::min(samples_.size(), other.samples_.size());
  std::size_t i = 0;
  for (; i + kChunk <= n; i += kChunk) mixChunk(&samples_[i], &other.samples_[i], gain);
  for (; i < n; ++i) samples_[i] += other.samples_[i] * gain;
}

void ClipBuffer::silence(std::size_t frames) noexcept {
  std::fill_n(samples_.begin(), 2 * std::min(frames, frames_), 0.0f);
}

float ClipBuffer::peak() const noexcept {
  // Eight running maxima, so the loop vectorises (see addStereoChunk).
  std::array<float, kChunk> peaks{};
  const float* __restrict in = samples_.data();
  const std::size_t n = samples_.size();
  std::size_t i = 0;
  for (; i + kChunk <= n; i += kChunk)
    for (std::size_t k = 0; k < kChunk; ++k) peaks[k] = std::max(peaks[k], std::fabs(in[i + k]));
  float p = *std::max_element(peaks.begin(), peaks.end());
  for (; i < n; ++i) p = std::max(p, std::fabs(in[i]));
  return p;
}

void ClipBuffer::normalise(float peak) noexcept {
  const float now = this->peak();
  if (now <= 0) return;
  const float gain = peak / now;
  std::size_t i = 0;
  for (; i + kChunk <= samples_.size(); i += kChunk) scaleChunk(&samples_[i], gain);
  for (; i < samples_.size(); ++i) samples_[i] *= gain;
}

void ClipBuffer::fadeOut(double seconds) noexcept {
  const std::size_t fade = std::min(frames_, framesIn(seconds));
  for (std::size_t i = 0; i < fade; ++i) {
    const float gain = static_cast<float>(i) / static_cast<float>(fade);
    const std::size_t f = frames_ - 1 - i;
    samples_[2 * f] *= gain;
    samples_[2 * f + 1] *= gain;
  }
}

}  // namespace mh::frontend::synth
