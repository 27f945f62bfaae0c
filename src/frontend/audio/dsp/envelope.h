#pragma once
// A note's loudness over time: a linear attack, an exponential fall to the sustain level
// while the note is held, and an exponential release after it. Advances a frame a read.

#include <algorithm>
#include <cmath>

#include "frontend/audio/audio_format.h"

namespace mh::frontend::dsp {

class Envelope {
 public:
  /// attack: s to full level (0: at once); decay: s for the fall to sustain to shrink to 1/e;
  /// sustain: level held, 0..1; release: s for the level to shrink to 1/e once let go.
  Envelope(float attack, float decay, float sustain, float release) noexcept
      : attackStep_(attack > 0 ? 1 / (attack * kSampleRate) : 1),
        decayKeep_(keep(decay)),
        sustain_(sustain),
        releaseKeep_(keep(release)) {}

  /// Lets go of the note: the release starts from where the level is.
  void release() noexcept { released_ = true; }
  /// The level, 0..1, then one frame on.
  float next() noexcept {
    const float out = level_;
    if (released_) {
      level_ *= releaseKeep_;
    } else if (attacking_) {
      level_ = std::min(1.0f, level_ + attackStep_);
      attacking_ = level_ < 1;
    } else {
      level_ = sustain_ + (level_ - sustain_) * decayKeep_;
    }
    return out;
  }
  /// Released and below -40 dB: lost under whatever else plays.
  [[nodiscard]] bool finished() const noexcept { return released_ && level_ < 0.01f; }

 private:
  // The factor a level keeps each frame to shrink to 1/e in `seconds`.
  static float keep(float seconds) noexcept {
    return seconds > 0 ? std::exp(-1 / (seconds * kSampleRate)) : 0;
  }

  float attackStep_;   // level gained a frame while attacking
  float decayKeep_;    // share of the distance to sustain kept a frame
  float sustain_;      // 0..1
  float releaseKeep_;  // share of the level kept a frame after release
  float level_ = 0;    // 0..1
  bool attacking_ = true;
  bool released_ = false;
};

}  // namespace mh::frontend::dsp
