#pragma once
// The completion panel's "watch replay" button: the run just driven is played again from its
// start. The game only asks; whatever keeps the replays (the app) says whether there is a run
// to watch and takes the request. The button can be pressed only while there is one.

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class ReplayOffer final : public Component {
 public:
  static void describe(Describe<ReplayOffer>& d);

  /// The button's handler: asks for the replay, when there is a run to watch.
  void watch();
  /// Every frame: the button on its object can be pressed exactly while there is one.
  void onLateUpdate() override;

  inline static bool available = false;  ///< set by the replays' keeper: a run to watch
  inline static bool requested = false;  ///< set here, taken by the replays' keeper
};

}  // namespace mh
