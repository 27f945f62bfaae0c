#pragma once
// A mixer on a test engine, mixed into a buffer frame by frame (1/60 s of game time, 800
// frames of sound), and the measures the tests take of what it mixed.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "frontend/audio/audio_format.h"
#include "frontend/audio/clip_bank.h"
#include "frontend/audio/mixer.h"
#include "support/test_engine.h"

namespace mh::test {

/// The frames a game frame's sound lasts.
inline constexpr std::size_t kFrameSound = frontend::kSampleRate / 60;

/// Root mean square of one channel (0 left, 1 right) of interleaved frames.
inline double rms(std::span<const float> frames, int channel) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < frames.size(); i += 2, ++n)
    sum += static_cast<double>(frames[i]) * frames[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

/// The largest magnitude of any sample.
inline float peak(std::span<const float> frames) {
  float p = 0;
  for (float s : frames) p = std::max(p, std::fabs(s));
  return p;
}

/// The fundamental of interleaved frames, Hz: the shortest lag (between 25 and 400 Hz) whose
/// autocorrelation of the two channels' mean comes within 10 % of the best.
inline double fundamental(std::span<const float> frames) {
  std::vector<double> mono(frames.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5 * (frames[2 * i] + frames[2 * i + 1]);
  const auto minLag = static_cast<std::size_t>(frontend::kSampleRate / 400);
  const auto maxLag = static_cast<std::size_t>(frontend::kSampleRate / 25);
  std::vector<double> score(maxLag + 1, 0);
  double best = 0;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
    double sum = 0, energy = 0;
    for (std::size_t i = 0; i + lag < mono.size(); ++i) {
      sum += mono[i] * mono[i + lag];
      energy += mono[i] * mono[i] + mono[i + lag] * mono[i + lag];
    }
    score[lag] = energy > 0 ? 2 * sum / energy : 0;
    best = std::max(best, score[lag]);
  }
  for (std::size_t lag = minLag + 1; lag < maxLag; ++lag)
    if (score[lag] >= 0.9 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1])
      return frontend::kSampleRate / static_cast<double>(lag);
  return 0;
}

/// A mixer over a test engine, with a bank of a few clips.
class MixFixture : public ::testing::Test {
 protected:
  explicit MixFixture(std::initializer_list<std::string_view> clips = {"wiper", "coin", "horn",
                                                                       "engine_loop"})
      : bank_(std::vector<std::string_view>(clips)), mixer_(*engine_, bank_) {
    engine_->addSystem(mixer_);
  }
  ~MixFixture() override { engine_->removeSystem(mixer_); }

  /// A new active root object with a source of this clip, not yet playing.
  AudioSource& source(const char* clip, float volume = 1, bool loop = false) {
    auto& s = engine_->createObject(clip).addComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.setVolume(volume);
    return s;
  }
  /// Runs `seconds` of game frames, mixing each frame's sound; answers what was mixed.
  std::vector<float> run(double seconds) {
    std::vector<float> out;
    const auto frames = static_cast<int>(std::lround(seconds * 60));
    std::vector<float> frame(kFrameSound * 2);
    for (int f = 0; f < frames; ++f) {
      engine_->runFrame();
      mixer_.mix(frame);
      out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
  }
  /// The clip's samples, as the bank has them.
  const frontend::Clip& clip(const char* name) const { return bank_.clip(bank_.find(name)); }

  TestEngine engine_;
  frontend::ClipBank bank_;
  frontend::Mixer mixer_;
};

}  // namespace mh::test
