#pragma once
// A user-interface rectangle filled with a colour (panels, overlays, indicators). A visible
// image takes the taps over it, so that what lies under a panel cannot be tapped through it;
// a decoration that must let taps through (a flash, mud on the windscreen) says so.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class Image final : public Component {
 public:
  static void describe(Describe<Image>& d);

  Color color{0.1f, 0.1f, 0.12f, 0.85f};  ///< fill colour
  bool tapTarget = true;                  ///< takes taps (false: they pass to what is under it)
};

}  // namespace mh
