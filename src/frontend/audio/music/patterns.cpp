#include "frontend/audio/music/patterns.h"

#include <cassert>
#include <charconv>
#include <optional>
#include <string>

namespace mh::frontend::music {
namespace {

constexpr double kBarBeats = 4;

// Splits at spaces and bar lines.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(" |", at), text.size());
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

double number(std::string_view text) {
  double value = 0;
  [[maybe_unused]] const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  assert(error == std::errc() && end == text.data() + text.size() && "a song has a bad number");
  return value;
}

// "E5", "F#4", "Bb3": the MIDI pitch; nothing for anything else.
std::optional<int> pitch(std::string_view name) {
  constexpr std::string_view kLetters = "C D EF G A B";
  if (name.size() < 2 || name[0] == ' ') return std::nullopt;
  const auto letter = kLetters.find(name[0]);
  if (letter == std::string_view::npos) return std::nullopt;
  int semitones = static_cast<int>(letter);
  std::size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') semitones += name[at++] == '#' ? 1 : -1;
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
  return 12 * (name[at] - '0' + 1) + semitones;
}

// A step's velocity from its character, or 0 for a rest.
float stepVelocity(char c) {
  switch (c) {
    case 'X':
      return 1.0f;
    case 'x':
      return 0.75f;
    case 'o':
      return 0.4f;
    default:
      return 0;
  }
}

// The steps of a lane or rhythm without its bar lines.
std::string steps(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '|' && c != ' ') out += c;
  return out;
}

// Each bar's `tones` struck to the rhythm (see chords()).
template <class Tones>
std::vector<NoteEvent> struck(const std::vector<Chord>& progression, std::string_view rhythm,
                              double spread, Tones&& tonesOf) {
  const std::string eighths = steps(rhythm);
  std::vector<NoteEvent> notes;
  for (std::size_t bar = 0; bar < progression.size(); ++bar) {
    const std::vector<int> tones = tonesOf(progression[bar]);
    for (std::size_t i = 0; i < eighths.size(); ++i) {
      const float v = stepVelocity(eighths[i]);
      if (v <= 0) continue;
      std::size_t held = 1;
      while (i + held < eighths.size() && eighths[i + held] == '-') ++held;
      const double start = static_cast<double>(bar) * kBarBeats + 0.5 * static_cast<double>(i);
      for (std::size_t t = 0; t < tones.size(); ++t) {
        const double offset = spread * static_cast<double>(t);
        notes.push_back({start + offset, 0.5 * static_cast<double>(held) - offset, tones[t], v});
      }
    }
  }
  return notes;
}

}  // namespace

std::vector<NoteEvent> melody(std::string_view text, double startBeat) {
  std::vector<NoteEvent> notes;
  double beat = startBeat;
  for (std::string_view word : words(text)) {
    const auto colon = word.find(':');
    assert(colon != std::string_view::npos && "a melody's note has no length");
    const bool accent = word.back() == '!';
    const double beats = number(word.substr(colon + 1, word.size() - colon - 1 - accent));
    const std::string_view name = word.substr(0, colon);
    if (name != "-") {
      const auto p = pitch(name);
      assert(p && "a melody names a pitch it cannot read");
      notes.push_back({beat, beats, p.value_or(60), accent ? 0.95f : 0.75f});
    }
    beat += beats;
  }
  return notes;
}

std::vector<NoteEvent> drumLane(std::string_view text, double beats, double stepBeats) {
  const std::string lane = steps(text);
  std::vector<NoteEvent> notes;
  if (lane.empty()) return notes;
  for (std::size_t i = 0; static_cast<double>(i) * stepBeats < beats; ++i) {
    const float v = stepVelocity(lane[i % lane.size()]);
    if (v > 0) notes.push_back({static_cast<double>(i) * stepBeats, stepBeats, 0, v});
  }
  return notes;
}

std::vector<NoteEvent> chords(const std::vector<Chord>& progression, std::string_view rhythm,
                              int centre, double spread) {
  return struck(progression, rhythm, spread,
                [centre](const Chord& c) { return c.voicing(centre); });
}

std::vector<NoteEvent> powerChords(const std::vector<Chord>& progression, std::string_view rhythm,
                                   int octave) {
  return struck(progression, rhythm, 0, [octave](const Chord& c) {
    const std::vector<int> tones = c.picking(octave);
    return std::vector<int>(tones.begin(), tones.begin() + 3);
  });
}

std::vector<NoteEvent> shifted(std::vector<NoteEvent> notes, double beats) {
  for (NoteEvent& n : notes) n.beat += beats;
  return notes;
}

std::vector<NoteEvent> picking(const std::vector<Chord>& progression, std::string_view digits,
                               int octave, double ring) {
  const std::vector<std::string_view> order = words(digits);
  std::vector<NoteEvent> notes;
  for (std::size_t bar = 0; bar < progression.size(); ++bar) {
    const std::vector<int> tones = progression[bar].picking(octave);
    for (std::size_t i = 0; i < order.size(); ++i) {
      const auto index = static_cast<std::size_t>(order[i][0] - '0');
      assert(index < tones.size() && "a picking pattern names a tone past the chord's");
      const float v = i % 2 == 0 ? 0.8f : 0.6f;  // the beat, then the off-beat
      notes.push_back({static_cast<double>(bar) * kBarBeats + 0.5 * static_cast<double>(i), ring,
                       tones[std::min(index, tones.size() - 1)], v});
    }
  }
  return notes;
}

std::vector<NoteEvent> bassLine(const std::vector<Chord>& progression, std::string_view text,
                                int octave) {
  const std::vector<std::string_view> line = words(text);
  std::vector<NoteEvent> notes;
  const int shift = 12 * (octave - 2);
  for (std::size_t bar = 0; bar < progression.size(); ++bar) {
    const Chord& chord = progression[bar];
    const Chord& next = progression[(bar + 1) % progression.size()];
    double beat = static_cast<double>(bar) * kBarBeats;
    for (std::string_view step : line) {
      const double beats = number(step.substr(2));
      int p = chord.root() + shift;
      switch (step[0]) {
        case '5':
          p += 7;
          break;
        case '8':
          p += 12;
          break;
        case '3':
          p += chord.third();
          break;
        case '>':
          p = next.root() + shift - 1;
          break;
        default:
          break;
      }
      if (step[0] != '-')
        notes.push_back(
            {beat, beats, p, beat == static_cast<double>(bar) * kBarBeats ? 0.9f : 0.7f});
      beat += beats;
    }
  }
  return notes;
}

}  // namespace mh::frontend::music
