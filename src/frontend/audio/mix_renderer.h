#pragma once
// The audio thread's side of the mixer: the voices that play the snapshot's sources, mixed
// into float stereo frames at 48 kHz.
//
// A voice keeps its own play cursor from snapshot to snapshot, so the sound never jumps
// with the frame rate; it starts where the engine says the source is (play() starts it
// from the start), starts again when the source's play count changes, and fades out over
// 5 ms when its source stops playing (paused, stopped, deactivated, destroyed), then is
// silent.
// A one-shot falls silent at its end; a loop plays round. Gains are eased over about 5 ms,
// so volume changes do not click.
//
// Each voice is heard at its volume times the listener volume; a spatial one also at
// (1 - distance / maxDistance) squared, and quieter on the side away from it (down to 30 %
// on the far side, from a metre away on), both clip channels as one. An engine note on a
// vehicle plays faster, louder and brighter as EngineNoteModel says (away from a vehicle it
// plays as it was made). The master bus ends in the soft limiter. Nothing here allocates,
// locks or touches an engine object.

#include <array>
#include <cstdint>
#include <span>

#include "frontend/audio/clip_bank.h"
#include "frontend/audio/master_limiter.h"
#include "frontend/audio/mix_snapshot.h"

namespace mh::frontend {

class MixRenderer {
 public:
  static constexpr int kMaxVoices = 64;  ///< sources heard at once; more are left out

  explicit MixRenderer(const ClipBank& clips) : clips_(clips) {}

  /// Takes what plays now: voices start, follow, start again or fade out to match.
  void follow(const MixSnapshot& snapshot) noexcept;
  /// Writes the mix into `frames` (left and right interleaved), overwriting them; `muted`
  /// turns the master down to silence (eased like any gain).
  void render(std::span<float> frames, bool muted) noexcept;
  /// Voices sounding or fading out.
  [[nodiscard]] int voicesPlaying() const noexcept;

 private:
  struct Voice {
    bool active = false;     // in use
    bool leaving = false;    // its source stopped: fading out, then free
    bool finished = false;   // a one-shot that reached its end
    std::uint32_t id = 0;    // its source's
    unsigned playCount = 0;  // its source's, when it last started
    const Clip* clip = nullptr;
    bool loop = false;
    bool engine = false;                    // played as an engine note
    bool mono = false;                      // spatial: both clip channels as one, then placed
    double cursor = 0;                      // frames into the clip
    float fade = 1;                         // leaving: 1 down to 0, then the voice is free
    float left = 0, right = 0;              // gains now
    float targetLeft = 0, targetRight = 0;  // gains eased towards
    float rate = 1, targetRate = 1;         // engine note: playback rate
    float revGain = 0, targetRevGain = 0;   // engine note: loudness, 0..1
    float tone = 1, targetTone = 1;         // engine note: its low-pass's share a frame, 0..1
    float lowLeft = 0, lowRight = 0;        // engine note: its low-pass's state
  };

  Voice* voiceFor(std::uint32_t id) noexcept;
  Voice* freeVoice() noexcept;
  void start(Voice& v, const SourceState& s, const MixSnapshot& snapshot) noexcept;
  void aim(Voice& v, const SourceState& s, const MixSnapshot& snapshot) noexcept;
  void play(Voice& v, std::span<float> frames) noexcept;
  // The engine note's next frame: the clip read at the voice's rate, through its tone.
  static void engineFrame(Voice& v, float& left, float& right) noexcept;

  const ClipBank& clips_;
  std::array<Voice, kMaxVoices> voices_{};
  float listenerVolume_ = 1;  // the snapshot's
  float master_ = 1;          // the master gain now, eased towards the listener volume
  MasterLimiter limiter_;
};

}  // namespace mh::frontend
