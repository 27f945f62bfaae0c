#pragma once
// The listener: the global volume, 0 to 1, that scales every sound. The game's sound
// volume; a 0 silences everything.

namespace mh::audio {

/// The global listener volume, 0..1, that scales every source.
[[nodiscard]] float listenerVolume() noexcept;
/// Clamped to 0..1.
void setListenerVolume(float volume) noexcept;

}  // namespace mh::audio
