#include "frontend/audio/dsp/reverb.h"

#include <algorithm>

#include "frontend/audio/audio_format.h"

namespace mh::frontend::dsp {
namespace {

// Delay lengths at 44.1 kHz that share no factors, so the echoes do not pile up.
constexpr std::array<int, 4> kCombFrames = {1116, 1188, 1277, 1356};
constexpr std::array<int, 2> kAllPassFrames = {556, 441};
constexpr int kSpread = 23;  // the right side's extra frames
constexpr float kInputGain = 0.04f;

constexpr int kRate = kSampleRate / 2;  // the room's own sample rate

std::vector<float> line(int frames44k, int extra) {
  return std::vector<float>(static_cast<std::size_t>((frames44k + extra) * kRate / 44100));
}

}  // namespace

Reverb::Reverb(float size, float damping) : feedback_(0.7f + 0.2f * size), damping_(damping) {
  for (std::size_t i = 0; i < combs_.size(); ++i) combs_[i].samples = line(kCombFrames[i], 0);
  for (int s = 0; s < 2; ++s)
    for (std::size_t i = 0; i < 2; ++i)
      allPasses_[s][i].samples = line(kAllPassFrames[i], s * kSpread);
}

void Reverb::process(std::span<float> frames) noexcept {
  std::array<float, kBlock> in, echoes, side;
  const std::size_t count = frames.size() / 2;
  for (std::size_t from = 0; from < count; from += 2 * kBlock) {
    const std::size_t n = std::min(2 * kBlock, count - from);  // frames in this run
    const std::size_t half = (n + 1) / 2;                      // the room's samples for them
    float* block = frames.data() + 2 * from;
    for (std::size_t j = 0; j < half; ++j) {
      const std::size_t a = 2 * j, b = std::min(a + 1, n - 1);
      in[j] =
          (block[2 * a] + block[2 * a + 1] + block[2 * b] + block[2 * b + 1]) * 0.5f * kInputGain;
    }
    std::fill_n(echoes.begin(), half, 0.0f);
    for (Line& c : combs_) comb(c, in.data(), echoes.data(), half);
    for (std::size_t s = 0; s < 2; ++s) {
      std::copy_n(echoes.begin(), half, side.begin());
      for (Line& a : allPasses_[s]) allPass(a, side.data(), half);
      // Back to the full rate: each room sample, and half-way to it from the one before.
      for (std::size_t j = 0; j < half; ++j) {
        block[2 * (2 * j) + s] = 0.5f * (last_[s] + side[j]);
        if (2 * j + 1 < n) block[2 * (2 * j + 1) + s] = side[j];
        last_[s] = side[j];
      }
    }
  }
}

void Reverb::comb(Line& line, const float* in, float* out, std::size_t n) const noexcept {
  float* samples = line.samples.data();
  const std::size_t size = line.samples.size();
  std::size_t at = line.at;
  float low = line.low;
  for (std::size_t i = 0; i < n; ++i) {
    const float delayed = samples[at];
    low = delayed + (low - delayed) * damping_;
    samples[at] = in[i] + low * feedback_;
    if (++at == size) at = 0;
    out[i] += delayed;
  }
  line.at = at;
  line.low = low;
}

void Reverb::allPass(Line& line, float* io, std::size_t n) noexcept {
  float* samples = line.samples.data();
  const std::size_t size = line.samples.size();
  std::size_t at = line.at;
  for (std::size_t i = 0; i < n; ++i) {
    const float delayed = samples[at];
    samples[at] = io[i] + delayed * 0.5f;
    if (++at == size) at = 0;
    io[i] = delayed - io[i];
  }
  line.at = at;
}

}  // namespace mh::frontend::dsp
