#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/describe.h"

namespace mh {

void Slider::describe(Describe<Slider>& d) {
  d.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("onValueChanged", &Slider::onValueChanged);
  d.property("value", &Slider::value)
      .property("min", &Slider::minValue)
      .property("max", &Slider::maxValue);
  d.check([](const Slider& s) -> std::string {
    return s.minValue <= s.maxValue ? "" : "minValue is above maxValue";
  });
}

void Slider::setValue(float v) {
  v = std::clamp(v, minValue, maxValue);
  if (v == value_) return;
  value_ = v;
  const std::vector<Binding> bindings = onValueChanged;
  for (const Binding& b : bindings) invokeBinding(b);
}

}  // namespace mh
