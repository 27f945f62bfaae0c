// The texts the songs are written in: chords, melodies, drum lanes and bass lines read as
// the notes they name.
#include "frontend/audio/music/patterns.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/audio/music/chord.h"

namespace mh {
namespace {

using namespace frontend::music;

TEST(SongText, ChordsAreVoicedFromTheirSymbols) {
  struct Case {
    const char* symbol;
    int centre;
    std::vector<int> tones;
  };
  const Case cases[] = {
      {"C", 60, {52, 55, 60}},       // E3 G3 C4: each tone the nearest at or below the centre
      {"Em", 64, {55, 59, 64}},      // G3 B3 E4
      {"B7", 64, {54, 57, 59, 63}},  // F#3 A3 B3 D#4
      {"F#m", 60, {49, 54, 57}},     // C#3 F#3 A3
      {"Dsus4", 62, {55, 57, 62}},   // G3 A3 D4
  };
  for (const Case& c : cases) {
    const auto chord = Chord::parse(c.symbol);
    ASSERT_TRUE(chord) << c.symbol;
    auto expected = c.tones;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(chord->voicing(c.centre), expected) << c.symbol;
  }
  for (const char* bad : {"", "H", "Cm9", "c"}) EXPECT_FALSE(Chord::parse(bad)) << bad;
}

TEST(SongText, MelodiesLanesAndBassLinesPlaceTheirNotes) {
  const auto tune = melody("E5:0.5 -:1 F#4:1.5! | Bb3:1", 8);
  ASSERT_EQ(tune.size(), 3u);
  EXPECT_EQ(tune[0].pitch, 76);
  EXPECT_EQ(tune[0].beat, 8);
  EXPECT_EQ(tune[1].pitch, 66);
  EXPECT_EQ(tune[1].beat, 9.5) << "after the rest";
  EXPECT_GT(tune[1].velocity, tune[0].velocity) << "accented";
  EXPECT_EQ(tune[2].pitch, 58);
  EXPECT_EQ(tune[2].beats, 1);

  const auto lane = drumLane("x.o.|X...", 4, 0.5);
  ASSERT_EQ(lane.size(), 3u) << "the two bars' worth of steps in four beats";
  EXPECT_EQ(lane[1].beat, 1);
  EXPECT_EQ(lane[2].beat, 2);
  EXPECT_GT(lane[2].velocity, lane[0].velocity);
  EXPECT_GT(lane[0].velocity, lane[1].velocity) << "a ghost note is softer";

  const auto bass = bassLine(Chord::progression("G C"), "R:2 5:1 >:1", 2);
  ASSERT_EQ(bass.size(), 6u);
  EXPECT_EQ(bass[0].pitch, 43);  // G2
  EXPECT_EQ(bass[1].pitch, 50);  // D3, its fifth
  EXPECT_EQ(bass[2].pitch, 35) << "B1, a semitone under the next bar's C2";
  EXPECT_EQ(bass[3].beat, 4);
  EXPECT_EQ(bass[5].pitch, 42) << "the last bar leads back round to G";
}

}  // namespace
}  // namespace mh
