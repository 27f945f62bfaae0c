#pragma once
// The minimap of the driving view: fills its map view with the running level's road (the
// centre line of the level ground's road, from its terrain collider), the vehicle the player
// drives and its heading, and the next objective (hud::currentObjective). The road is read
// each time the map is shown; the vehicle and the objective every frame.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/map_view.h"

namespace mh {

template <class C>
class Describe;

class Minimap final : public Component {
 public:
  static void describe(Describe<Minimap>& d);

  /// Shown again: the level's road, and the vehicle and the objective at once.
  void onEnable() override;
  /// Every frame, after everything has moved: the vehicle and the objective.
  void onLateUpdate() override;

  Handle<MapView> map;  ///< what it fills

 private:
  void readRoad();
  void follow();
};

}  // namespace mh
