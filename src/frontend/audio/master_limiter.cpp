#include "frontend/audio/master_limiter.h"

#include <algorithm>
#include <cmath>

#include "frontend/audio/audio_format.h"

namespace mh::frontend {
namespace {

constexpr float kReleaseSeconds = 0.15f;
const float kReleaseKeep = std::exp(-1 / (kReleaseSeconds * kSampleRate));

}  // namespace

void MasterLimiter::process(std::span<float> frames) noexcept {
  for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
    const float peak = std::max(std::fabs(frames[i]), std::fabs(frames[i + 1]));
    envelope_ = std::max(peak, envelope_ * kReleaseKeep);
    const float g = gain();
    // The gain alone keeps the peak at the ceiling; the clamp catches rounding.
    frames[i] = std::clamp(frames[i] * g, -kCeiling, kCeiling);
    frames[i + 1] = std::clamp(frames[i + 1] * g, -kCeiling, kCeiling);
  }
}

float MasterLimiter::gain() const noexcept {
  return envelope_ > kCeiling ? kCeiling / envelope_ : 1.0f;
}

}  // namespace mh::frontend
