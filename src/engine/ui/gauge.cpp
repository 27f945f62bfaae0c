#include "engine/ui/gauge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"

namespace mh {

void Gauge::describe(Describe<Gauge>& d) {
  d.field("value", &Gauge::value)
      .field("maxValue", &Gauge::maxValue)
      .field("color", &Gauge::color)
      .field("trackColor", &Gauge::trackColor);
  d.check([](const Gauge& g) -> std::string {
    return g.maxValue > 0 ? "" : "maxValue: expected a number above 0";
  });
}

float Gauge::fill() const noexcept {
  if (!std::isfinite(value) || !(maxValue > 0)) return 0;
  return std::clamp(value / maxValue, 0.0f, 1.0f);
}

}  // namespace mh
