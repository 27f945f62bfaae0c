#pragma once
// The objective pointer at the top of the driving view: an arrow turned towards the player's
// next objective (hud::currentObjective: the attach point, then the depot) as seen from the
// vehicle's heading, the objective's name and how far it is on the ground. With no objective
// (the delivery made) the arrow and the labels are blank.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/direction_arrow.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class ObjectiveArrow final : public Component {
 public:
  static void describe(Describe<ObjectiveArrow>& d);

  /// "240 m" below a kilometre, "1.2 km" from there.
  [[nodiscard]] static std::string distanceLabel(float metres);

  /// Shown again: points at once, so that the first frame drawn is current.
  void onEnable() override;
  /// Every frame, after everything has moved: turns the arrow and writes the labels.
  void onLateUpdate() override;

  // --- scene data ----------------------------------------------------------------------------
  Handle<DirectionArrow> pointer;  ///< turned towards the objective
  Handle<Text> nameText;           ///< "TROLLEY", "DEPOT"
  Handle<Text> distanceText;       ///< the distance label

  // --- state -----------------------------------------------------------------------------------
  std::string objective;  ///< "trolley", "depot", or empty when there is none
  float distance = 0;     ///< m on the ground from the vehicle to the objective
  float bearing = 0;      ///< degrees clockwise from the vehicle's heading, -180..180

 private:
  void refresh();
};

}  // namespace mh
