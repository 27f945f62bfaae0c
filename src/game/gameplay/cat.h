#pragma once
// An animal by the road that starts walking its path when a "Coin"-tagged collider enters
// this trigger volume: its animator's "Walk" turns on and its path follower is enabled.
// Every such entry repeats both; nothing stops the animal again. The animal stands with its
// path follower disabled until then.

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class cat final : public Component {
 public:
  static void describe(Describe<cat>& d);

  /// A "Coin" contact starts the animal.
  void onTriggerEnter(Collider& other) override;

  // --- scene data -------------------------------------------------------------------------------
  Slots<Handle<GameObject>> cati;  ///< 0: the animal, with an animator and a path follower
};

}  // namespace mh
