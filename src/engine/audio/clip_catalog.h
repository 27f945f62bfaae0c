#pragma once
// The catalog of the generated clips: every clip a scene can name, with its length. Nothing
// is loaded from files: the desktop front-end synthesises each of these at start, exactly as
// long as listed here, and the scene loader and AudioSource::playTime read the same lengths.
// The lengths are designed values: scenes wait on them (a level's fanfare lasts 2.5 s).

#include <span>
#include <string_view>

namespace mh::audio {

/// One generated clip.
struct ClipInfo {
  std::string_view name;  ///< as scenes name it in an AudioSource's "clip"
  double length = 0;      ///< s; above 0
};

/// Every generated clip, in a fixed order.
[[nodiscard]] std::span<const ClipInfo> clipCatalog() noexcept;
/// Length of a generated clip, s (0 for an unknown name).
[[nodiscard]] double clipLength(std::string_view clip) noexcept;

}  // namespace mh::audio
