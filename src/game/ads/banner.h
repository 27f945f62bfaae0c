#pragma once
// Placement hook: each time its object becomes active it shows the full-width adaptive top
// banner and hides the bottom-left banners. The top banner stays when the object goes.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class banner final : public Component {
 public:
  static void describe(Describe<banner>& d);

  void onEnable() override;
};

}  // namespace mh
