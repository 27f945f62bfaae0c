#pragma once
// A sine for the oscillators of long clips (the music runs many millions of them): the
// phase folded into a quarter cycle and a polynomial there, within 1e-7 of std::sin and
// several times cheaper. No table, no library call.

namespace mh::frontend::dsp {

/// sin(2 pi phase), phase in cycles (within +-2e9).
[[nodiscard]] inline float sine(float phase) noexcept {
  // Truncation, not std::floor: without SSE4.1 floor is a library call.
  float x = phase - static_cast<float>(static_cast<int>(phase));  // -1..1
  if (x < 0) x += 1;                                              // 0..1
  x -= 0.5f;                                                      // -0.5..0.5, sign flipped
  if (x > 0.25f) x = 0.5f - x;
  if (x < -0.25f) x = -0.5f - x;  // -0.25..0.25
  // Taylor series of sin(2 pi x) up to x^11: its error is below 6e-8 in the quarter cycle.
  const float y = x * 6.28318531f;
  const float y2 = y * y;
  const float series =
      y * (1 + y2 * (-1.0f / 6 +
                     y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880.0f +
                                                                   y2 * (-1.0f / 39916800.0f))))));
  return -series;
}

}  // namespace mh::frontend::dsp
