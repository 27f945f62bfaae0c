#pragma once
// The speedometer of the driving view: the speed of the vehicle the player drives, from its
// vehicle controller (km/h, whatever the direction), on a dial and as a whole number. It
// follows the vehicle while its object is shown, after everything of the frame has moved.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/gauge.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class Speedometer final : public Component {
 public:
  static void describe(Describe<Speedometer>& d);

  /// Shown again: reads the speed at once, so that the first frame drawn is current.
  void onEnable() override;
  /// Every frame: reads the speed.
  void onLateUpdate() override;

  // --- scene data ----------------------------------------------------------------------------
  Handle<Text> readout;  ///< the speed as a whole number of km/h
  Handle<Gauge> dial;    ///< the dial its value sweeps; optional

  // --- state -----------------------------------------------------------------------------------
  float speed = 0;  ///< km/h, as last read; 0 outside a level

 private:
  void refresh();
};

}  // namespace mh
