#pragma once
// The short texts songs are written in, turned into notes.
//
// Melodies: space-separated notes "E5:0.5 G5:1.5 -:1", each a pitch (letter, optional # or
// b, octave: A4 is 440 Hz) or "-" for a rest, then ":" and its length in beats; "|" between
// bars is ignored; a "!" after the length accents the note.
// Drum lanes: one character a step, "X" accented, "x" played, "o" a ghost note, anything
// else a rest; "|" is ignored.
// Chord rhythms: one character an eighth, "X" or "x" strikes the chord (X accented), "-"
// holds the chord struck before, anything else is silence.

#include <string_view>
#include <vector>

#include "frontend/audio/music/chord.h"
#include "frontend/audio/music/note_event.h"

namespace mh::frontend::music {

/// A melody, from `startBeat`. An unreadable note is a programmer's mistake.
[[nodiscard]] std::vector<NoteEvent> melody(std::string_view text, double startBeat = 0);
/// A drum lane of steps `stepBeats` long, played round until `beats`.
[[nodiscard]] std::vector<NoteEvent> drumLane(std::string_view steps, double beats,
                                              double stepBeats = 0.25);
/// Block chords: each bar (4 beats) its chord in close voicing below `centre`, struck to the
/// bar's `rhythm`; `spread` beats between the tones, lowest first (0: at once, a strum
/// otherwise).
[[nodiscard]] std::vector<NoteEvent> chords(const std::vector<Chord>& progression,
                                            std::string_view rhythm, int centre, double spread = 0);
/// Power chords (root, fifth, octave from the root in `octave`) struck to each bar's
/// `rhythm`, as block chords are.
[[nodiscard]] std::vector<NoteEvent> powerChords(const std::vector<Chord>& progression,
                                                 std::string_view rhythm, int octave);
/// The notes moved by `beats` (later when positive).
[[nodiscard]] std::vector<NoteEvent> shifted(std::vector<NoteEvent> notes, double beats);
/// A picking pattern: each bar, eighths of the chord's picking tones (Chord::picking) in
/// `octave`, by their digits ("0 3 1 2 0 3 1 2"); each rings for `ring` beats.
[[nodiscard]] std::vector<NoteEvent> picking(const std::vector<Chord>& progression,
                                             std::string_view digits, int octave, double ring);
/// A bass line: each bar, steps "R:1.5 5:0.5 R:1 >:1" of the chord's root (R), fifth (5),
/// octave (8), third (3), or ">" a semitone below the next bar's root, in `octave`.
[[nodiscard]] std::vector<NoteEvent> bassLine(const std::vector<Chord>& progression,
                                              std::string_view steps, int octave);

}  // namespace mh::frontend::music
