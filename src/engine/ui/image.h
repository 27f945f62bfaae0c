#pragma once
// A user-interface rectangle filled with a colour (panels, overlays, indicators).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C> class Describe;

class Image final : public Component {
 public:
  static void describe(Describe<Image>& d);

  Color color{0.1f, 0.1f, 0.12f, 0.85f};  ///< fill colour
};

}  // namespace mh
