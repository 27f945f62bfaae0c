#pragma once
// A small stereo room: four damped feedback combs, heard through two all-passes a side whose
// lengths differ, so the sides differ and the room sounds wide. It gives the music and the
// jingles their space. It runs at half the sample rate (a room's echoes are dull above
// 12 kHz anyway), on runs of frames, one filter at a time, which keeps each loop tight.

#include <array>
#include <span>
#include <vector>

namespace mh::frontend::dsp {

class Reverb {
 public:
  /// size: 0 (a small room) to 1 (a hall); damping: 0 (bright) to 1 (dull walls).
  Reverb(float size, float damping);

  /// Replaces each frame (left and right interleaved) by the room's answer to it.
  void process(std::span<float> frames) noexcept;

 private:
  struct Line {
    std::vector<float> samples;
    std::size_t at = 0;  // the read and write point
    float low = 0;       // combs: the damping low-pass's state
  };
  static constexpr std::size_t kBlock = 512;  // half-rate samples worked on at once

  void comb(Line& line, const float* in, float* out, std::size_t n) const noexcept;
  static void allPass(Line& line, float* io, std::size_t n) noexcept;

  std::array<Line, 4> combs_;                     // shared by the sides
  std::array<std::array<Line, 2>, 2> allPasses_;  // left's, right's
  std::array<float, 2> last_{};                   // each side's last half-rate sample
  float feedback_;                                // comb feedback, 0.7..0.9
  float damping_;                                 // 0..1
};

}  // namespace mh::frontend::dsp
