// The synthesised clips: every catalog clip has its recipe and is made exactly its
// catalogued length, within full scale, not silent, looping ones without a seam, the same
// on every run.
#include "frontend/audio/clip_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/clip_catalog.h"
#include "frontend/audio/audio_format.h"
#include "frontend/audio/synth/clip_recipes.h"

namespace mh {
namespace {

using frontend::Clip;

// The largest step between neighbouring samples of one channel over `frames` frames from
// `from` (wrapping).
float largestStep(const Clip& clip, std::size_t from, std::size_t frames, int channel) {
  float largest = 0;
  const std::size_t n = clip.frames();
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t a = (from + i) % n, b = (from + i + 1) % n;
    largest =
        std::max(largest, std::fabs(clip.samples[2 * b + channel] - clip.samples[2 * a + channel]));
  }
  return largest;
}

TEST(ClipBank, EveryCatalogClipIsMadeAtItsLengthWithinFullScale) {
  const frontend::ClipBank bank;
  EXPECT_TRUE(bank.missing().empty()) << bank.missing().front();
  ASSERT_EQ(bank.size(), static_cast<int>(audio::clipCatalog().size()));
  for (const audio::ClipInfo& info : audio::clipCatalog()) {
    const int index = bank.find(info.name);
    ASSERT_GE(index, 0) << info.name;
    const Clip& clip = bank.clip(index);
    SCOPED_TRACE(std::string(info.name));
    EXPECT_EQ(clip.frames(), frontend::framesIn(info.length));
    EXPECT_EQ(clip.samples.size(), 2 * clip.frames());
    float peak = 0;
    for (float s : clip.samples) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f) << "heard";
    const frontend::synth::ClipRecipe* recipe = frontend::synth::findRecipe(info.name);
    if (!recipe->loops) continue;
    // Round the loop point, the sound moves no more than it does within the 20 ms either
    // side of it: no click where the clip starts again.
    const std::size_t around = frontend::framesIn(0.02);
    for (int channel = 0; channel < 2; ++channel) {
      const float seam = largestStep(clip, clip.frames() - 1, 1, channel);
      const float within = std::max(largestStep(clip, clip.frames() - 1 - around, around, channel),
                                    largestStep(clip, 0, around, channel));
      EXPECT_LE(seam, within) << "channel " << channel;
    }
  }
  std::printf("[ synthesis ] %d clips in %.3f s\n", bank.size(), bank.synthesisSeconds());
}

TEST(ClipBank, EveryRecipeIsForACatalogClip) {
  for (const frontend::synth::ClipRecipe& recipe : frontend::synth::clipRecipes())
    EXPECT_GT(audio::clipLength(recipe.name), 0) << recipe.name;
}

TEST(ClipBank, TheSameClipsComeOutOnEveryRun) {
  const std::string_view names[] = {"rain", "coin", "engine_loop", "nonesuch"};
  const frontend::ClipBank a(names), b(names);
  ASSERT_EQ(a.size(), 3) << "only the catalog's clips";
  for (int i = 0; i < a.size(); ++i)
    EXPECT_EQ(a.clip(i).samples, b.clip(i).samples) << a.clip(i).name;
}

}  // namespace
}  // namespace mh
