#include "engine/ui/direction_arrow.h"

#include "engine/core/describe.h"

namespace mh {

void DirectionArrow::describe(Describe<DirectionArrow>& d) {
  d.field("angle", &DirectionArrow::angle).field("color", &DirectionArrow::color);
}

}  // namespace mh
