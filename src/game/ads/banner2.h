#pragma once
// Placement hook: each time its object becomes active it asks for one interstitial, which
// shows only if a slot is ready at that moment.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class banner2 final : public Component {
 public:
  static void describe(Describe<banner2>& d);

  void onEnable() override;
};

}  // namespace mh
