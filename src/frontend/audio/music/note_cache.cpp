#include "frontend/audio/music/note_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "frontend/audio/audio_format.h"

namespace mh::frontend::music {
namespace {

constexpr std::size_t kLongestTail = std::size_t{3} * kSampleRate;  // frames past the hold

}  // namespace

NoteCache::NoteCache(std::uint32_t seed) : noise_(seed), scratch_(0, false) {}

NoteCache::Key NoteCache::keyOf(Instrument instrument, const Strike& strike) {
  return {instrument, std::bit_cast<std::uint32_t>(strike.hz), strike.held};
}

void NoteCache::expect(Instrument instrument, const Strike& strike) {
  ++notes_[keyOf(instrument, strike)].remaining;
}

void NoteCache::play(Instrument instrument, const Strike& strike, synth::ClipBuffer& out) {
  const Key key = keyOf(instrument, strike);
  Note& note = notes_[key];
  if (!note.made && note.remaining <= 1) {
    music::play(instrument, strike, out, noise_);
    notes_.erase(key);
    return;
  }
  if (!note.made) make(key, strike, note);
  const synth::ClipBuffer::Pan gains = {strike.velocity * strike.pan.left,
                                        strike.velocity * strike.pan.right};
  if (note.mono)
    out.addMono(strike.start, note.samples, gains);
  else
    out.add(strike.start, note.samples, gains);
  if (--note.remaining <= 0) notes_.erase(key);
}

void NoteCache::make(const Key& key, const Strike& strike, Note& note) {
  Strike centred = strike;
  centred.start = 0;
  centred.velocity = 1;
  centred.pan = {};
  if (scratch_.frames() < strike.held + kLongestTail)
    scratch_ = synth::ClipBuffer(strike.held + kLongestTail, false);
  const std::size_t frames =
      std::min(music::play(std::get<0>(key), centred, scratch_, noise_), scratch_.frames());
  const auto sounded = scratch_.samples().first(2 * frames);
  note.mono = true;
  for (std::size_t f = 0; f < frames && note.mono; ++f)
    note.mono = sounded[2 * f] == sounded[2 * f + 1];
  if (note.mono) {
    note.samples.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) note.samples[f] = sounded[2 * f];
  } else {
    note.samples.assign(sounded.begin(), sounded.end());
  }
  note.made = true;
  scratch_.silence(frames);
}

}  // namespace mh::frontend::music
