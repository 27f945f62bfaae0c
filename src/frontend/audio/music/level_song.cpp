// The levels' loop: a driving country-rock tune in E minor at 120 beats a minute, sixteen
// bars (32 s). Eight bars of palm-muted chugging under the hook, then eight where the
// guitars open up into strummed and ringing chords over a pad and the tune answers; the
// lead has a slap-back echo, and the drums fill into each half.
#include "frontend/audio/music/patterns.h"
#include "frontend/audio/music/song.h"
#include "frontend/audio/synth/clip_recipes.h"

namespace mh::frontend::synth {

void makeLevelMusic(ClipBuffer& out) {
  using namespace music;
  constexpr double kBeats = 64;
  constexpr double kHalf = 32;        // the chorus's first beat
  constexpr double kSlapBack = 0.22;  // beats (110 ms) from the lead to its echo
  const auto verse = Chord::progression("Em C G D Em C G D");
  const auto chorus = Chord::progression("C G D Em C G Am B7");
  const auto progression = Chord::progression("Em C G D Em C G D  C G D Em C G Am B7");
  const auto tune = melody(
      "E5:0.5 G5:0.5 A5:0.5 B5:1! A5:0.5 G5:0.5 E5:0.5 | G5:1.5 E5:0.5 -:2 |"
      "D5:0.5 E5:0.5 G5:0.5 B5:1! A5:0.5 G5:0.5 D5:0.5 | A5:1.5 F#5:0.5 -:2 |"
      "E5:0.5 G5:0.5 A5:0.5 B5:1! D6:0.5 B5:0.5 A5:0.5 | G5:1 E5:1 G5:0.5 A5:0.5 G5:1 |"
      "B5:1 A5:0.5 G5:0.5 D5:1 E5:1 | F#5:2 -:1 D5:0.5 E5:0.5 |"
      "G5:1.5! E5:0.5 C5:1 E5:1 | D5:1.5 B4:0.5 G4:1 B4:1 | A4:0.5 D5:0.5 F#5:1 A5:1! F#5:1 |"
      "G5:1.5 F#5:0.5 E5:2 | E5:0.5 G5:0.5 C6:1! B5:1 G5:1 | B5:1.5 A5:0.5 G5:1 D5:1 |"
      "C6:1 B5:0.5 A5:0.5 E5:1 A5:1 | F#5:1 D#5:1 B4:1 -:1");
  const auto strum = shifted(chords(chorus, "X--x-xx-", 64, 0.03), kHalf);
  // An octave up on the left, once a bar and left to ring: the chorus shimmers.
  const auto ring = shifted(chords(chorus, "X-------", 64, 0.03), kHalf);
  // Snare on two and four; a fill of sixteenths into each half.
  auto snares = drumLane("....X.......X...", kBeats);
  for (double into : {kHalf - 4, kBeats - 4}) {
    const auto fill = shifted(drumLane(".............oXX", 4), into);
    snares.insert(snares.end(), fill.begin(), fill.end());
  }

  Song song;
  song.bpm = 120;
  song.room = 0.45f;
  song.wet = 0.3f;
  song.seed = 4410;
  song.parts = {
      {Instrument::mutedGuitar, powerChords(verse, "xxxxxxxx", 2), 0.5f, -0.5f},
      {Instrument::guitar, strum, 0.5f, 0.5f},
      {Instrument::guitar, ring, 0.35f, -0.55f, true, 12},
      {Instrument::pad, shifted(chords(chorus, "X-------", 60), kHalf), 0.5f, 0},
      {Instrument::pickedBass,
       bassLine(progression, "R:0.5 R:0.5 R:0.5 R:0.5 R:0.5 R:0.5 8:0.5 5:0.5", 2), 0.5f, 0, false},
      {Instrument::twangLead, tune, 0.75f, -0.1f, true, -12},
      {Instrument::twangLead, shifted(tune, kSlapBack), 0.25f, 0.4f, true, -12},
      {Instrument::kick, drumLane("X...x.....x.x...", kBeats), 0.6f, 0, false, 0, 0.001f},
      {Instrument::snare, snares, 0.6f, 0.05f, true, 0, 0.002f},
      {Instrument::closedHat, drumLane("x.o.X.o.x.o.X.o.|x.o.X.o.x.o.X...", kBeats), 0.25f, 0.35f,
       true, 0, 0.003f},
      {Instrument::openHat, drumLane("................|..............x.", kBeats), 0.3f, 0.35f},
      {Instrument::crash, {{0, 1, 0, 1.0f}, {kHalf, 1, 0, 0.9f}}, 0.5f, -0.2f},
  };
  render(song, out);
}

}  // namespace mh::frontend::synth
