#pragma once
// One note of a song's part, placed in beats.

namespace mh::frontend::music {

struct NoteEvent {
  double beat = 0;        ///< start, beats from the song's start
  double beats = 1;       ///< held for, beats; above 0
  int pitch = 60;         ///< MIDI note number (60: middle C, 69: A at 440 Hz); drums ignore it
  float velocity = 0.8f;  ///< 0..1: how hard it is played
};

/// The frequency of a MIDI note number, Hz.
[[nodiscard]] float noteHz(float pitch) noexcept;

}  // namespace mh::frontend::music
