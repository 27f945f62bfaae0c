#include "engine/render/particle_emitter.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/time.h"

namespace mh {
namespace {
bool finiteVec(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
  d.field("count", &ParticleEmitter::count)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("box", &ParticleEmitter::box)
      .field("velocity", &ParticleEmitter::velocity)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("size", &ParticleEmitter::size)
      .field("endSize", &ParticleEmitter::endSize)
      .field("color", &ParticleEmitter::color)
      .field("endColor", &ParticleEmitter::endColor)
      .field("stretch", &ParticleEmitter::stretch)
      .field("burst", &ParticleEmitter::burst)
      .field("seed", &ParticleEmitter::seed);
  d.check([](const ParticleEmitter& p) -> std::string {
    if (p.count < 1 || p.count > 4000) return "count: expected 1 to 4000 particles";
    if (!(std::isfinite(p.lifetime) && p.lifetime > 0)) return "lifetime: expected above 0 s";
    if (!finiteVec(p.box) || p.box.x < 0 || p.box.y < 0 || p.box.z < 0)
      return "box: expected sizes of 0 m or more";
    if (!finiteVec(p.velocity) || !finiteVec(p.spread))
      return "velocity, spread: expected finite m/s";
    if (!std::isfinite(p.gravity)) return "gravity: expected a finite m/s^2";
    if (!(std::isfinite(p.size) && p.size > 0)) return "size: expected above 0 m";
    if (!(std::isfinite(p.endSize) && p.endSize >= 0)) return "endSize: expected 0 m or more";
    if (!(std::isfinite(p.stretch) && p.stretch >= 0)) return "stretch: expected 0 s or more";
    return "";
  });
}

double ParticleEmitter::age() const noexcept { return time::time() - enabledAt_; }

void ParticleEmitter::onEnable() { enabledAt_ = time::time(); }

}  // namespace mh
