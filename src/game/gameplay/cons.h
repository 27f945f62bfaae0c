#pragma once
// A roadside coin pick-up. When an object tagged "alid" enters its trigger volume, the coin
// hides, the pick-up particles show and the sound plays; 2 s later `Coin` is set, and 1 s
// after that the particles go and the pick-up deactivates its own object. It counts no
// coins (the coin label belongs to the "Coin" rule of the vehicle).
//
// There is no guard: every entry within those 3 s plays the sound again and starts another
// timed end.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class cons final : public Component {
 public:
  static void describe(Describe<cons>& d);

  /// An "alid" contact: coin off, particles on, sound, then the timed end `WAit`.
  void onTriggerEnter(Collider& other) override;

  static constexpr double kFlagAfter = 2;  ///< s from the pick-up to `Coin`
  static constexpr double kEndAfter = 1;   ///< s from `Coin` to the pick-up's end

  // --- scene data (designer fields, in this order) --------------------------------------------
  Handle<GameObject> Coins;      ///< the visible coin
  Handle<GameObject> Particles;  ///< pick-up particles, inactive until the pick-up
  Handle<GameObject> sound;      ///< carries the pick-up sound's audio source
  bool Coin = false;             ///< set 2 s after the pick-up; nothing reads it

 private:
  /// The timed end: `Coin` at 2 s, particles and this object off at 3 s.
  Sequence WAit();
};

}  // namespace mh
