#pragma once
// A synthesised clip, ready to play: its samples and how the mixer plays it. Clips never
// change once made, so the audio thread reads them without locks.

#include <cstddef>
#include <string>
#include <vector>

#include "frontend/audio/synth/clip_recipes.h"

namespace mh::frontend {

struct Clip {
  std::string name;                                   ///< the catalog's
  std::vector<float> samples;                         ///< frames, left and right interleaved, -1..1
  synth::Playback playback = synth::Playback::plain;  ///< how the mixer plays it
  [[nodiscard]] std::size_t frames() const noexcept { return samples.size() / 2; }
};

}  // namespace mh::frontend
