#include "frontend/audio/music/chord.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <sstream>
#include <string>

#include "frontend/audio/music/note_event.h"

namespace mh::frontend::music {
namespace {

struct Quality {
  std::string_view suffix;
  std::array<int, 4> intervals;  // a 0 after the first ends the list
};

constexpr std::array kQualities = {
    Quality{"", {0, 4, 7, 0}},      Quality{"m", {0, 3, 7, 0}},     Quality{"7", {0, 4, 7, 10}},
    Quality{"m7", {0, 3, 7, 10}},   Quality{"maj7", {0, 4, 7, 11}}, Quality{"sus4", {0, 5, 7, 0}},
    Quality{"add9", {0, 4, 7, 14}},
};

// Semitones of a note letter above C, or -1.
int letterSemitones(char letter) {
  constexpr std::string_view kLetters = "C D EF G A B";
  const auto at = kLetters.find(letter);
  return letter != ' ' && at != std::string_view::npos ? static_cast<int>(at) : -1;
}

}  // namespace

float noteHz(float pitch) noexcept { return 440.0f * std::exp2((pitch - 69.0f) / 12.0f); }

std::optional<Chord> Chord::parse(std::string_view symbol) {
  if (symbol.empty()) return std::nullopt;
  int semitones = letterSemitones(symbol[0]);
  if (semitones < 0) return std::nullopt;
  std::size_t at = 1;
  if (at < symbol.size() && (symbol[at] == '#' || symbol[at] == 'b'))
    semitones += symbol[at++] == '#' ? 1 : -1;
  const std::string_view suffix = symbol.substr(at);
  for (const Quality& q : kQualities) {
    if (q.suffix != suffix) continue;
    Chord chord;
    chord.root_ = 36 + (semitones + 12) % 12;
    chord.intervals_.push_back(0);
    for (std::size_t i = 1; i < q.intervals.size() && q.intervals[i] != 0; ++i)
      chord.intervals_.push_back(q.intervals[i]);
    return chord;
  }
  return std::nullopt;
}

std::vector<Chord> Chord::progression(std::string_view symbols) {
  std::vector<Chord> chords;
  std::istringstream in{std::string(symbols)};
  std::string symbol;
  while (in >> symbol) {
    const auto chord = parse(symbol);
    assert(chord && "a song names a chord symbol Chord::parse does not know");
    if (chord) chords.push_back(*chord);
  }
  return chords;
}

std::vector<int> Chord::voicing(int centre) const {
  std::vector<int> tones;
  for (int interval : intervals_) {
    int pitch = root_ + interval;
    while (pitch + 12 <= centre) pitch += 12;
    while (pitch > centre) pitch -= 12;
    tones.push_back(pitch);
  }
  std::sort(tones.begin(), tones.end());
  return tones;
}

std::vector<int> Chord::picking(int octave) const {
  const int root = root_ + 12 * (octave - 2);
  const int fifth = intervals_.size() > 2 ? intervals_[2] : 7;
  return {root,      root + fifth,        root + 12,        root + 12 + third(), root + 12 + fifth,
          root + 24, root + 24 + third(), root + 24 + fifth};
}

}  // namespace mh::frontend::music
