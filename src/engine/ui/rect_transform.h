#pragma once
// Places a user-interface object on the screen: anchor and pivot in 0..1 of the screen and
// of the rectangle, offset and size in pixels of a 1280x720 reference screen (scaled to the
// window). A child's anchor is relative to its parent's rectangle.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class RectTransform final : public Component {
 public:
  static void describe(Describe<RectTransform>& d);

  Vec2 anchor{0.5f, 0.5f};  ///< point of the parent rectangle, 0..1 (0,0 = top left)
  Vec2 pivot{0.5f, 0.5f};   ///< point of this rectangle placed at the anchor, 0..1
  Vec2 offset;              ///< px from the anchor
  Vec2 size{100, 40};       ///< px
};

}  // namespace mh
