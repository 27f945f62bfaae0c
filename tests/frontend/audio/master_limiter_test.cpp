// The master bus's limiter: untouched below its ceiling, never above it, and back to unity
// once the loud moment has passed.
#include "frontend/audio/master_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/audio/audio_format.h"

namespace mh {
namespace {

using frontend::MasterLimiter;

std::vector<float> tone(double seconds, float level) {
  std::vector<float> frames(2 * frontend::framesIn(seconds));
  for (std::size_t i = 0; i < frames.size(); i += 2)
    frames[i] = frames[i + 1] = level * static_cast<float>(std::sin(i * 0.01));
  return frames;
}

TEST(MasterLimiter, LeavesAQuietMixExactlyAsItIs) {
  MasterLimiter limiter;
  const auto quiet = tone(0.5, 0.85f);
  auto out = quiet;
  limiter.process(out);
  EXPECT_EQ(out, quiet);
}

TEST(MasterLimiter, HoldsALoudMixUnderItsCeilingThenLetsGo) {
  MasterLimiter limiter;
  auto loud = tone(0.5, 3.0f);
  limiter.process(loud);
  float peak = 0;
  for (float s : loud) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, MasterLimiter::kCeiling);
  EXPECT_GT(peak, 0.85f) << "turned down just enough, not to silence";

  auto after = tone(1.5, 0.5f);
  limiter.process(after);
  EXPECT_NEAR(limiter.gain(), 1.0f, 1e-6f) << "a second and a half later";
}

}  // namespace
}  // namespace mh
