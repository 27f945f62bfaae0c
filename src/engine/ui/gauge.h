#pragma once
// A round dial: an arc from its lower left round the top to its lower right, filled from the
// start as far as the value's share of the range (a speedometer's sweep). The value is the
// game's to set every frame; the front-end draws the dial in its rectangle.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class Gauge final : public Component {
 public:
  static void describe(Describe<Gauge>& d);

  /// The share of the sweep filled, 0..1 (a value outside the range reads as its end).
  [[nodiscard]] float fill() const noexcept;

  float value = 0;                      ///< what the dial shows, in the range's units
  float maxValue = 100;                 ///< the end of the sweep; above 0
  Color color{0.95f, 0.62f, 0.12f, 1};  ///< the filled part
  Color trackColor{1, 1, 1, 0.18f};     ///< the part not reached
};

}  // namespace mh
