#pragma once
// A song: its tempo and its parts, each an instrument with its notes, level and place, and
// how it renders into a looping clip. The clip is a ring (ClipBuffer), so the notes and the
// room ringing past the end sound at the start: the loop has no seam.

#include <cstdint>
#include <vector>

#include "frontend/audio/music/instruments.h"
#include "frontend/audio/music/note_event.h"
#include "frontend/audio/synth/clip_buffer.h"

namespace mh::frontend::music {

struct Part {
  Instrument instrument = Instrument::electricPiano;
  std::vector<NoteEvent> notes;  ///< in beats from the song's start
  float level = 1;               ///< gain, 0..1
  float pan = 0;                 ///< -1 (left) .. 1 (right)
  bool roomy = true;             ///< sent to the room (reverb); off for the bass and kick
  int transpose = 0;             ///< semitones added to every note
  float looseness = 0.003f;      ///< s: notes land up to this early or late, as played
};

struct Song {
  double bpm = 120;  ///< beats a minute
  std::vector<Part> parts;
  float room = 0.5f;       ///< the room's size, 0..1
  float wet = 0.35f;       ///< the room's level against the roomy parts, 0..1
  std::uint32_t seed = 1;  ///< the players' looseness and the instruments' grain
};

/// Plays every part into `out` (a looping clip), through the room, then evens the peaks with
/// a gentle saturation. Levels are relative: the clip is scaled afterwards.
void render(const Song& song, synth::ClipBuffer& out);

}  // namespace mh::frontend::music
