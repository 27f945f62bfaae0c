#pragma once
// The trolley hitch. It sits on a trigger volume; the first time an object tagged "Player"
// touches it, the trolley is put 2 m along the world Z axis from this object, becomes a
// child of it (keeping its world place) and starts to be simulated. The hitch happens once
// per scene; later contacts change nothing.
//
// The offset is along world Z whatever way this object faces, so the designers place the
// hitch where that offset puts the trolley behind the vehicle.
//
// Towing. The hitch is mounted on the vehicle: the rigid body on this object or its nearest
// ancestor tows the trolley from the step after the hitch, through a HingeJoint on the
// trolley (its own, when the scene gives it one, else one added with the pivot at this
// object, turning about the vertical). The trolley hangs below this object in the tree, yet
// its body, not its parent, decides where it is: physics writes the body's place to it after
// every fixed step, once the vehicle's own place is written. Placing the vehicle elsewhere
// (a teleport) carries the trolley along, at the same place behind it. A hitch that no body
// carries parents the trolley and lets it go, but nothing tows it (noted in the log).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class JeepTrigger final : public Component {
 public:
  static void describe(Describe<JeepTrigger>& d);

  /// Hitches the trolley unless it already is: placed, parented here, simulated, and tied
  /// to the vehicle carrying the hitch.
  void attach();
  /// Whether the trolley has been hitched.
  [[nodiscard]] bool attached() const noexcept { return isAttached; }

  /// A "Player" contact hitches the trolley.
  void onTriggerEnter(Collider& other) override;

  static constexpr float kHitchOffset = 2;  ///< m along world Z from this object

  // --- scene data ---------------------------------------------------------------------------
  Handle<GameObject> trolley;  ///< the trolley; it carries a rigid body

 private:
  /// Ties the hitched trolley to the body carrying this object, if there is one.
  void tow(GameObject& hitched);

  bool isAttached = false;  // the trolley has been hitched
};

}  // namespace mh
