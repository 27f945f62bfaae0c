#pragma once
// A slider between a minimum and a maximum. Whenever its value changes, from a drag or from
// code, it runs its value-change bindings in order.

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class Slider final : public Component {
 public:
  static void describe(Describe<Slider>& d);

  [[nodiscard]] float value() const noexcept { return value_; }
  /// Clamps to the range; notifies when the stored value differs from the old one.
  void setValue(float v);

  float minValue = 0;                   ///< lower end
  float maxValue = 1;                   ///< upper end
  std::vector<Binding> onValueChanged;  ///< handlers a change runs, in order

 private:
  float value_ = 0;  // designer field "value"; set without notifying when a scene loads
};

}  // namespace mh
