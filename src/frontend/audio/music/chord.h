#pragma once
// A chord from its symbol ("G", "Em", "B7", "Cmaj7", "Asus4", "Dadd9"): its root and the
// intervals above it, and the voicings the parts play it in.

#include <optional>
#include <string_view>
#include <vector>

namespace mh::frontend::music {

class Chord {
 public:
  /// The chord a symbol names: a root A..G with an optional # or b, then "", "m", "7", "m7",
  /// "maj7", "sus4" or "add9". Nothing for any other text.
  [[nodiscard]] static std::optional<Chord> parse(std::string_view symbol);
  /// Each symbol of a space-separated list; an unknown symbol is a programmer's mistake.
  [[nodiscard]] static std::vector<Chord> progression(std::string_view symbols);

  /// The root's MIDI pitch in the octave from C2 (36..47).
  [[nodiscard]] int root() const noexcept { return root_; }
  /// Semitones of the third above the root (3 or 4; 5 for a sus4).
  [[nodiscard]] int third() const noexcept { return intervals_[1]; }
  /// Close voicing: every tone of the chord once, each the nearest to `centre` (a MIDI
  /// pitch) from below, lowest first.
  [[nodiscard]] std::vector<int> voicing(int centre) const;
  /// Tones for picking patterns, from the root in `octave` (2: C2..B2) up: 0 the root,
  /// 1 the fifth, 2 the octave, 3 the third and 4 the fifth above it, 5 the second octave,
  /// 6 the third and 7 the fifth above that.
  [[nodiscard]] std::vector<int> picking(int octave) const;

 private:
  int root_ = 36;               // MIDI pitch, 36..47
  std::vector<int> intervals_;  // semitones above the root, the root (0) first
};

}  // namespace mh::frontend::music
