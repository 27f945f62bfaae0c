#include "frontend/audio/music/song.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/dsp/soft_clip.h"
#include "frontend/audio/music/note_cache.h"
#include "frontend/audio/synth/sound_shapes.h"

namespace mh::frontend::music {
namespace {

using synth::ClipBuffer;

constexpr float kDrive = 1.6f;  // saturation: how hard the peaks are rounded

// Every note of the song as its instrument will strike it, and where it goes.
struct Planned {
  Instrument instrument;
  Strike strike;
  bool roomy;
};

std::vector<Planned> plan(const Song& song) {
  dsp::Noise players(song.seed);
  const double framesPerBeat = 60.0 / song.bpm * kSampleRate;
  std::vector<Planned> strikes;
  for (const Part& part : song.parts) {
    const ClipBuffer::Pan place = ClipBuffer::pan(part.pan);
    for (const NoteEvent& note : part.notes) {
      const double early = part.looseness * players.white() * kSampleRate;
      const float feel = 1 + 0.08f * players.white();  // no two notes quite alike
      Strike s;
      s.start = static_cast<std::ptrdiff_t>(std::lround(note.beat * framesPerBeat + early));
      s.held = static_cast<std::size_t>(note.beats * framesPerBeat);
      s.hz = noteHz(static_cast<float>(note.pitch + part.transpose));
      s.velocity = std::clamp(note.velocity * feel, 0.0f, 1.0f);
      s.pan = {place.left * part.level, place.right * part.level};
      strikes.push_back({part.instrument, s, part.roomy});
    }
  }
  return strikes;
}

void saturate(ClipBuffer& out) {
  out.normalise(1);
  const float norm = 1 / dsp::softClip(kDrive);
  out.process(
      [&](std::size_t, float& l, float& r) {
        l = dsp::softClip(kDrive * l) * norm;
        r = dsp::softClip(kDrive * r) * norm;
      },
      0);
}

}  // namespace

void render(const Song& song, ClipBuffer& out) {
  ClipBuffer roomy(out.frames(), out.loops());
  const std::vector<Planned> strikes = plan(song);
  NoteCache cache(song.seed + 1);
  for (const Planned& p : strikes) cache.expect(p.instrument, p.strike);
  for (const Planned& p : strikes) cache.play(p.instrument, p.strike, p.roomy ? roomy : out);
  out.mix(roomy, 1);
  synth::addRoom(std::move(roomy), out, song.room, 0.35f, song.wet);
  saturate(out);
}

}  // namespace mh::frontend::music
