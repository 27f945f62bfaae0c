#pragma once
// A traffic hold: while a body tagged "Car" is inside this trigger volume it is kinematic
// (physics no longer moves it; whatever carries it along its path still does), and 3 s
// after it has left it is simulated again. Each exit starts its own release, so a car that
// leaves and comes back within 3 s is released when the first release ends and held again
// by the next physics step while it is still inside.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class TRAFFIC final : public Component {
 public:
  static void describe(Describe<TRAFFIC>& d);

  /// Every physics step: a "Car" inside is made kinematic (the body on its collider's object).
  void onTriggerStay(Collider& other) override;
  /// A "Car" leaving is made physical again 3 s later.
  void onTriggerExit(Collider& other) override;

  static constexpr double kReleaseAfter = 3;  ///< s from leaving to being simulated again

 private:
  Sequence Release(Handle<GameObject> car);
};

}  // namespace mh
