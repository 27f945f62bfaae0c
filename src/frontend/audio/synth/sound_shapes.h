#pragma once
// The shapes most short sounds are built from: a struck ring (a damped sine, the way metal
// and glass answer a knock), a burst of band-limited noise (a scrape, a hiss, a crack) and a
// thump (a sine falling in pitch, the way a body or a drum answers a blow). Each is added to
// the clip from a time in seconds and lasts until it has faded by 60 dB.

#include "frontend/audio/dsp/noise.h"
#include "frontend/audio/synth/clip_buffer.h"

namespace mh::frontend::synth {

/// A damped sine at `hz`, falling to 1/e in `decay` s, from `level` (0..1).
void ring(ClipBuffer& out, double at, float hz, float decay, float level, float pan = 0);
/// White noise between `lowHz` and `highHz`, rising in 1 ms and falling to 1/e in `decay` s.
void burst(ClipBuffer& out, dsp::Noise& noise, double at, float lowHz, float highHz, float decay,
           float level, float pan = 0);
/// A sine gliding from `fromHz` down to `toHz` (the glide shrinks to 1/e in a quarter of
/// `decay`), falling to 1/e in `decay` s.
void thump(ClipBuffer& out, double at, float fromHz, float toHz, float decay, float level,
           float pan = 0);

/// Adds the answer of a room (dsp::Reverb: size and damping 0..1) to `sound` into `to` (of
/// the same length), at `wet` (0..1); a ring's room rings round its seam. `sound` is used up:
/// pass a copy to keep it.
void addRoom(ClipBuffer sound, ClipBuffer& to, float size, float damping, float wet);

}  // namespace mh::frontend::synth
