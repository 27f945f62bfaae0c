#pragma once
// How a vehicle's running engine sounds: from its speed, throttle and whether it runs, the
// rate its note plays at (the engine's revs: the pitch), its loudness and its brightness.
//
// - Engine off: silent.
// - Running and still: an idle rumble, the note as synthesised (rate 1), at 55 % loudness.
// - Speed raises the revs steadily (no gear changes, so the pitch always rises with
//   speed): rate 1 + 1.8 * speed / 100 km/h, up to 140 km/h, and the loudness a little
//   (+15 % at 140 km/h).
// - Throttle raises the revs a little more (+0.3 at full throttle) and opens the sound up:
//   louder (+30 %) and brighter.
// The mixer eases each value towards these over a tenth of a second or so, as an engine's
// revs cannot jump.

namespace mh::frontend {

class EngineNoteModel {
 public:
  struct Response {
    float rate = 1;          ///< playback rate of the engine note, 1 at idle; 1..3.82
    float gain = 0;          ///< loudness, 0 (off) .. 1
    float brightness = 800;  ///< cutoff of the tone's low-pass, Hz; 800..6000
  };
  /// speed: km/h (0 or more); throttle: 0..1; running: the engine runs.
  [[nodiscard]] static Response respond(float speed, float throttle, bool running) noexcept;
};

}  // namespace mh::frontend
