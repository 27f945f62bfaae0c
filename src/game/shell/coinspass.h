#pragma once
// A coin grant tied to a scene object: every time the object becomes enabled (also when a
// scene loads with it active) the balance grows by 1000. The completion panel carries one,
// so each completed level pays once per showing of the panel.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class coinspass final : public Component {
 public:
  static void describe(Describe<coinspass>& d);

  /// Grants 1000 coins; each enabling grants again.
  void onEnable() override;
};

}  // namespace mh
