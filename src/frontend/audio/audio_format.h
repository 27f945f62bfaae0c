#pragma once
// The one sample format of the game's sound: float stereo at 48 kHz, frames of two samples
// (left, right) interleaved, full scale at -1..1.

#include <cmath>
#include <cstddef>

namespace mh::frontend {

inline constexpr int kSampleRate = 48000;  ///< frames per second
inline constexpr int kChannels = 2;        ///< left, right

/// The number of frames in `seconds` of sound, rounded to the nearest frame.
[[nodiscard]] inline std::size_t framesIn(double seconds) noexcept {
  return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

}  // namespace mh::frontend
