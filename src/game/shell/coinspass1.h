#pragma once
// The smaller coin grant: every time its object becomes enabled the balance grows by 500.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class coinspass1 final : public Component {
 public:
  static void describe(Describe<coinspass1>& d);

  /// Grants 500 coins; each enabling grants again.
  void onEnable() override;
};

}  // namespace mh
