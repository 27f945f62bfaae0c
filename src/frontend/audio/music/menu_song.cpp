// The main menu's loop: an easy porch tune in G at 90 beats a minute, twelve bars (32 s).
// Soft keys and a finger-picked guitar over a round bass and brushes; a flute sings the tune,
// a bell joins it an octave up the second time through.
#include "frontend/audio/music/patterns.h"
#include "frontend/audio/music/song.h"
#include "frontend/audio/synth/clip_recipes.h"

namespace mh::frontend::synth {

void makeMenuMusic(ClipBuffer& out) {
  using namespace music;
  constexpr double kBeats = 48;
  const auto progression = Chord::progression("G D Em C  G D C D  Em C G D");
  const auto tune = melody(
      "D5:1.5 B4:0.5 G4:1 B4:1 | A4:2 F#4:1 A4:1 | G4:1.5 E4:0.5 B4:1 G4:1 | E4:3 -:1 |"
      "D5:1.5 B4:0.5 D5:1 G5:1! | F#5:1.5 E5:0.5 D5:1 A4:1 | C5:1 E5:1 D5:1 C5:1 |"
      "B4:1 A4:1 A4:2 | G4:0.5 A4:0.5 B4:1 E5:1.5! D5:0.5 | C5:1 B4:1 G4:1.5 E4:0.5 |"
      "D4:1 G4:1 B4:1 D5:1 | C5:1 B4:0.5 A4:0.5 F#4:2");
  // The bell doubles the second phrase only.
  std::vector<NoteEvent> bellTune;
  for (const NoteEvent& n : tune)
    if (n.beat >= 16 && n.beat < 32) bellTune.push_back(n);

  Song song;
  song.bpm = 90;
  song.room = 0.6f;
  song.wet = 0.4f;
  song.seed = 1907;
  song.parts = {
      {Instrument::electricPiano, chords(progression, "X--x--x-", 67), 0.45f, 0.35f},
      {Instrument::guitar, picking(progression, "0 3 1 2 0 3 1 2", 3, 1.5), 0.5f, -0.4f},
      {Instrument::roundBass, bassLine(progression, "R:1.5 5:0.5 R:1 >:1", 2), 0.8f, 0, false},
      {Instrument::flute, tune, 0.5f, 0.05f},
      {Instrument::bell, bellTune, 0.22f, 0.3f, true, 12},
      {Instrument::kick, drumLane("x.......x.......", kBeats), 0.55f, 0, false, 0, 0.001f},
      {Instrument::brush, drumLane("....x.......x..o", kBeats), 0.5f, 0.1f, true, 0, 0.002f},
      {Instrument::shaker, drumLane("x.o.x.o.x.o.x.oo", kBeats), 0.35f, 0.45f, true, 0, 0.004f},
  };
  render(song, out);
}

}  // namespace mh::frontend::synth
