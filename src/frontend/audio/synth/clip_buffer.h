#pragma once
// The stereo buffer a clip is synthesised into. A looping clip's buffer is a ring: what is
// written past its end (a note's tail, a room's echo) lands at its start, exactly as it would
// be heard when the clip plays round, so the loop point cannot be heard. A one-shot's buffer
// drops what falls outside it and ends in a short fade.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace mh::frontend::synth {

class ClipBuffer {
 public:
  /// Where a mono sound sits between the sides: the gain of each.
  struct Pan {
    float left = 1, right = 1;
  };
  /// Equal power from -1 (left) to 1 (right); a centred sound goes to both sides at its own
  /// level.
  [[nodiscard]] static Pan pan(float position) noexcept;

  /// `frames` frames of silence; `loops`: a ring (above).
  ClipBuffer(std::size_t frames, bool loops);

  [[nodiscard]] std::size_t frames() const noexcept { return frames_; }
  [[nodiscard]] bool loops() const noexcept { return loops_; }
  /// s from the start to a frame.
  [[nodiscard]] static double seconds(std::ptrdiff_t frame) noexcept;

  // --- writing ---------------------------------------------------------------------------
  /// Adds a frame at `frame` (any value: a ring wraps it, a one-shot drops it outside).
  void add(std::ptrdiff_t frame, float left, float right) noexcept {
    const std::size_t at = slot(frame);
    if (at == frames_) return;
    samples_[2 * at] += left;
    samples_[2 * at + 1] += right;
  }
  /// Adds a mono sample placed where `pan` puts it.
  void add(std::ptrdiff_t frame, float mono, Pan pan) noexcept {
    add(frame, mono * pan.left, mono * pan.right);
  }
  /// Adds a run of stereo frames (left and right interleaved) from `start`, each side scaled
  /// by its gain; what falls outside is wrapped or dropped as add() does.
  void add(std::ptrdiff_t start, std::span<const float> frames, Pan gains) noexcept;
  /// The same for a run of mono frames, one sample each, placed by `gains`.
  void addMono(std::ptrdiff_t start, std::span<const float> frames, Pan gains) noexcept;
  /// Adds `other` (of the same length) scaled by `gain`.
  void mix(const ClipBuffer& other, float gain) noexcept;
  /// Runs `effect(frame, left, right)` over every frame in place, in order. On a ring it
  /// first runs over the last `warmUp` frames without keeping them, so its state at the
  /// start is what the end leaves behind on the lap before.
  template <class Effect>
  void process(Effect&& effect, std::size_t warmUp) {
    if (loops_) {
      for (std::size_t f = frames_ - std::min(warmUp, frames_); f < frames_; ++f) {
        float l = samples_[2 * f], r = samples_[2 * f + 1];
        effect(f, l, r);
      }
    }
    for (std::size_t f = 0; f < frames_; ++f) effect(f, samples_[2 * f], samples_[2 * f + 1]);
  }

  /// Runs `effect(samples)` once over all the samples (left and right interleaved) in
  /// place. On a ring it first runs over a copy of the last `warmUp` frames, as process()
  /// does.
  template <class Effect>
  void processAll(Effect&& effect, std::size_t warmUp) {
    if (loops_) {
      const std::size_t from = 2 * (frames_ - std::min(warmUp, frames_));
      std::vector<float> tail(samples_.begin() + static_cast<std::ptrdiff_t>(from), samples_.end());
      effect(std::span<float>(tail));
    }
    effect(std::span<float>(samples_));
  }

  // --- finishing -------------------------------------------------------------------------
  /// The largest magnitude of any sample.
  [[nodiscard]] float peak() const noexcept;
  /// Scales the whole clip so its peak is `peak` (a silent clip stays silent).
  void normalise(float peak) noexcept;
  /// One-shots: fades the last `seconds` down to silence, so the clip does not end in a click.
  void fadeOut(double seconds) noexcept;

  /// The samples, left and right interleaved.
  [[nodiscard]] std::span<const float> samples() const noexcept { return samples_; }
  /// Silences the first `frames` frames again (a scratch buffer's reuse).
  void silence(std::size_t frames) noexcept;
  /// Hands over the samples, left and right interleaved; the buffer is empty after.
  [[nodiscard]] std::vector<float> release() noexcept { return std::move(samples_); }

 private:
  // Calls run(first frame, frames from the run's start, count) for each stretch of
  // `count` frames from `start` that lands inside the buffer without wrapping.
  template <class Run>
  void inRuns(std::ptrdiff_t start, std::ptrdiff_t count, Run&& run) noexcept {
    const auto n = static_cast<std::ptrdiff_t>(frames_);
    std::ptrdiff_t done = 0;
    if (!loops_) {
      done = std::max<std::ptrdiff_t>(0, -start);
      count = std::min(count, n - start);
    }
    while (done < count && n > 0) {
      const std::ptrdiff_t at = loops_ ? ((start + done) % n + n) % n : start + done;
      const std::ptrdiff_t length = std::min(count - done, n - at);
      run(samples_.data() + 2 * at, done, length);
      done += length;
    }
  }

  // The frame a position writes to, or frames_ when a one-shot drops it.
  [[nodiscard]] std::size_t slot(std::ptrdiff_t frame) const noexcept {
    const auto n = static_cast<std::ptrdiff_t>(frames_);
    if (frame >= 0 && frame < n) return static_cast<std::size_t>(frame);
    if (!loops_ || n == 0) return frames_;
    return static_cast<std::size_t>(((frame % n) + n) % n);
  }

  std::size_t frames_;          // the clip's length
  bool loops_;                  // a ring
  std::vector<float> samples_;  // 2 * frames_, left and right interleaved
};

}  // namespace mh::frontend::synth
