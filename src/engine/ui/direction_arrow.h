#pragma once
// An arrow drawn in its rectangle, turned `angle` degrees clockwise from straight up: a
// pointer towards something off screen (the next objective). The game sets the angle every
// frame; the front-end draws it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class DirectionArrow final : public Component {
 public:
  static void describe(Describe<DirectionArrow>& d);

  float angle = 0;                    ///< degrees clockwise from up; any value
  Color color{1.0f, 0.82f, 0.1f, 1};  ///< fill
};

}  // namespace mh
