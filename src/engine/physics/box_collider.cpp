#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"

namespace mh {

void BoxCollider::describe(Describe<BoxCollider>& d) {
  describeCollider(d);
  d.field("isTrigger", &BoxCollider::isTrigger_)
      .field("size", &BoxCollider::size)
      .field("center", &BoxCollider::center);
  d.check([](const BoxCollider& b) -> std::string {
    // Written so that NaN and infinity fail too.
    if (!(std::isfinite(b.size.x) && std::isfinite(b.size.y) && std::isfinite(b.size.z) &&
          b.size.x > 0 && b.size.y > 0 && b.size.z > 0))
      return "size: expected each of x, y and z above 0 m";
    return "";
  });
}

Vec3 BoxCollider::worldCenter() const noexcept {
  return gameObject().position() + gameObject().rotation() * center;
}

}  // namespace mh
