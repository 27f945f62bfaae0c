#pragma once
// The instruments the songs are played on, each a small synthesiser that plays one note into
// a clip: keys and a bell by FM, strings plucked (Karplus-Strong), a flute and a twangy lead
// from oscillators, a pad of detuned saws, and a drum kit from pitched sines and filtered
// noise.

#include <cstddef>

#include "frontend/audio/dsp/noise.h"
#include "frontend/audio/synth/clip_buffer.h"

namespace mh::frontend::music {

enum class Instrument {
  electricPiano,  ///< soft FM keys
  bell,           ///< a glockenspiel-like FM bell
  guitar,         ///< a plucked steel string, ringing
  mutedGuitar,    ///< the same, palm-muted: a short chug
  roundBass,      ///< a thumbed, warm bass
  pickedBass,     ///< a picked, punchy bass
  flute,          ///< a breathy whistle with vibrato
  twangLead,      ///< a reedy lead that scoops into each note
  pad,            ///< slow, wide, detuned saws
  kick,
  snare,
  brush,
  rim,
  closedHat,
  openHat,
  shaker,
  crash,  ///< the drum kit
};

/// One note as an instrument plays it. How hard it is played scales its loudness only.
struct Strike {
  std::ptrdiff_t start = 0;  ///< frame it starts on (a ring wraps it)
  std::size_t held = 0;      ///< frames until it is let go; drums ignore it
  float hz = 440;            ///< pitch; drums ignore it
  float velocity = 0.8f;     ///< 0..1, times the part's level
  synth::ClipBuffer::Pan pan;
};

/// Plays the note into `out`, its release tail included; `noise` gives it its grain.
/// Answers how many frames from its start it sounds.
std::size_t play(Instrument instrument, const Strike& strike, synth::ClipBuffer& out,
                 dsp::Noise& noise);

/// The drum kit's part of play(): `instrument` is one of Kick .. Crash.
std::size_t playDrum(Instrument instrument, const Strike& strike, synth::ClipBuffer& out,
                     dsp::Noise& noise);

}  // namespace mh::frontend::music
