#include "engine/ui/rect_transform.h"

#include "engine/core/describe.h"

namespace mh {

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("anchor", &RectTransform::anchor)
      .field("pivot", &RectTransform::pivot)
      .field("offset", &RectTransform::offset)
      .field("size", &RectTransform::size);
}

}  // namespace mh
