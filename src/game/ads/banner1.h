#pragma once
// Placement hook: each time its object becomes active it shows the bottom-left medium
// rectangle, which stays when the object goes.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class banner1 final : public Component {
 public:
  static void describe(Describe<banner1>& d);

  void onEnable() override;
};

}  // namespace mh
