#pragma once
// The notes a song plays again and again (a chord each bar, a drum every beat) are
// synthesised once and then copied, so a song renders in a fraction of the time. A note is
// known by its instrument, pitch and length; a copy is scaled to how hard it is played (the
// instruments' tone does not change with it). A plucked string or a drum sounds the same
// each time it is played alike, as a sampled one does; the players' looseness and touch
// keep a part from sounding mechanical.
//
// The song says every note it will play first (expect), then plays them (play): a note
// played once is synthesised straight into the song, and a kept note is let go after its
// last copy, so the cache holds only what is still to be repeated.

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "frontend/audio/dsp/noise.h"
#include "frontend/audio/music/instruments.h"
#include "frontend/audio/synth/clip_buffer.h"

namespace mh::frontend::music {

class NoteCache {
 public:
  /// The grain of the notes (a pluck's or a drum's noise) comes from `seed`.
  explicit NoteCache(std::uint32_t seed);

  /// A note that play() will be asked for (as many times as it will be).
  void expect(Instrument instrument, const Strike& strike);
  /// Plays the note into `out` as music::play would.
  void play(Instrument instrument, const Strike& strike, synth::ClipBuffer& out);

 private:
  // instrument, pitch (the Hz's bits), frames held
  using Key = std::tuple<Instrument, std::uint32_t, std::size_t>;
  struct Note {
    int remaining = 0;           // plays still to come
    bool made = false;           // synthesised into samples
    bool mono = false;           // one sample a frame, the same on both sides
    std::vector<float> samples;  // as played centred, up to where it has faded
  };
  [[nodiscard]] static Key keyOf(Instrument instrument, const Strike& strike);
  void make(const Key& key, const Strike& strike, Note& note);

  std::map<Key, Note> notes_;
  dsp::Noise noise_;
  synth::ClipBuffer scratch_;  // where a kept note is played, reused
};

}  // namespace mh::frontend::music
