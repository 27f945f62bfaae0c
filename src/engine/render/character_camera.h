#pragma once
// The on-foot camera: follows the character from behind its shoulder, smoothly, in
// onLateUpdate. It works while its object is active; switching it on puts it straight
// behind the target.

#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace mh {

class GameObject;
template <class C>
class Describe;

class CharacterCamera final : public Camera {
 public:
  static void describe(Describe<CharacterCamera>& d);

  /// Moves straight to the follow position and view.
  void snap();

  void onEnable() override;
  void onLateUpdate() override;

  // Designer fields.
  Handle<GameObject> target;  ///< the character followed; empty: the camera stays put
  float distance = 3.5f;      ///< behind the target, m; 0 or more
  float height = 1.9f;        ///< above the target's feet, m
  float lookHeight = 1.5f;    ///< the point looked at, above the feet, m
  float followSpeed = 8;      ///< how fast it closes on the follow position, 1/s; above 0
};

}  // namespace mh
