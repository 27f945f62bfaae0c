#pragma once
// Placement hook for a panel with ads: each time its object becomes active it shows the
// bottom-left medium rectangle and, 0.5 s of running game time later, asks for one
// interstitial; when the object is deactivated it hides the bottom-left banners again (and
// the pending interstitial request stops with the object).

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace mh {

template <class C>
class Describe;

class GameAds final : public Component {
 public:
  static void describe(Describe<GameAds>& d);

  void onEnable() override;
  void onDisable() override;

 private:
  /// Waits 0.5 s, then requests one interstitial.
  Sequence ADsDelay();
};

}  // namespace mh
