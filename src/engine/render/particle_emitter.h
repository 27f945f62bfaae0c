#pragma once
// Particles the window draws as small camera-facing quads: mud thrown up by wheels, rain or
// dust around a camera, sparks, fireworks. What each particle does follows from the time
// since the emitter was switched on and the particle's number alone, so the same moment
// always looks the same and drawing changes nothing in the game.
//
// Each of `count` particles lives `lifetime` seconds and is born again at once: at a random
// point of the box `box` (centred on the object), with `velocity` plus a random part of up
// to `spread` along each axis, falling with `gravity`; meanwhile its colour goes from
// `color` to `endColor` and its size from `size` to `endSize`. Births are spread evenly over
// a lifetime, or all at once (`burst`, for fireworks). Positions and velocities are in the
// object's space, so the particles travel and turn with their object (rain stays around the
// camera that carries it); gravity pulls down the world's y axis.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class ParticleEmitter final : public Component {
 public:
  static void describe(Describe<ParticleEmitter>& d);

  /// Game time since the emitter was last switched on, s.
  [[nodiscard]] double age() const noexcept;

  void onEnable() override;

  // Designer fields.
  int count = 40;              ///< particles alive at once, 1 to 4000
  float lifetime = 1;          ///< s each one lives; above 0
  Vec3 box{1, 1, 1};           ///< size of the box they start in, object space, m; 0 or more
  Vec3 velocity;               ///< m/s at birth, object space
  Vec3 spread;                 ///< random part of the velocity, up to this either way, m/s
  float gravity = 0;           ///< m/s^2 down the world's y axis (9.81 = falling freely)
  float size = 0.1f;           ///< across at birth, m; above 0
  float endSize = 0.1f;        ///< across at the end of its life, m; 0 or more
  Color color;                 ///< at birth (alpha: opacity)
  Color endColor{1, 1, 1, 0};  ///< at the end of its life
  float stretch = 0;           ///< drawn this long along its motion per m/s, s (rain); 0 = round
  bool burst = false;          ///< all are born together each lifetime instead of evenly
  int seed = 1;                ///< which random pattern

 private:
  double enabledAt_ = 0;  // game time it was last switched on, s
};

}  // namespace mh
