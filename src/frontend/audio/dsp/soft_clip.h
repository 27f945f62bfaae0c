#pragma once
// A soft clip: tanh, near enough for |x| up to 3 (a Pade approximant) and flat at 1 beyond,
// at a fraction of its cost. Saturation for engines, horns and the music's bus.

namespace mh::frontend::dsp {

/// About tanh(x): odd, rising, within 2 % of it, and exactly +-1 from |x| = 3 on.
[[nodiscard]] inline float softClip(float x) noexcept {
  if (x >= 3) return 1;
  if (x <= -3) return -1;
  const float x2 = x * x;
  return x * (27 + x2) / (27 + 9 * x2);
}

}  // namespace mh::frontend::dsp
