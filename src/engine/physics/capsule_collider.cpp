#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"

namespace mh {

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
  describeCollider(d);
  d.field("isTrigger", &CapsuleCollider::isTrigger_)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction)
      .field("center", &CapsuleCollider::center);
  d.check([](const CapsuleCollider& c) -> std::string {
    if (!(std::isfinite(c.radius) && c.radius > 0)) return "radius: expected above 0 m";
    if (!(std::isfinite(c.height) && c.height > 0)) return "height: expected above 0 m";
    if (c.direction < 0 || c.direction > 2) return "direction: expected 0 (x), 1 (y) or 2 (z)";
    return "";
  });
}

Vec3 CapsuleCollider::worldCenter() const noexcept {
  return gameObject().position() + gameObject().rotation() * center;
}

}  // namespace mh
