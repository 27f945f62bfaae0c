#include "engine/render/light.h"

#include <cmath>

#include "engine/core/describe.h"

namespace mh {

void Light::describe(Describe<Light>& d) {
  d.field("kind", &Light::kind)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("angle", &Light::angle);
  d.check([](const Light& l) -> std::string {
    if (l.kind != "directional" && l.kind != "spot" && l.kind != "point")
      return "kind: expected \"directional\", \"spot\" or \"point\", found \"" +
             l.kind.substr(0, 40) + "\"";
    if (!(std::isfinite(l.intensity) && l.intensity >= 0 && l.intensity <= 10))
      return "intensity: expected 0 to 10";
    if (!(std::isfinite(l.range) && l.range > 0)) return "range: expected above 0 m";
    if (!(std::isfinite(l.angle) && l.angle >= 1 && l.angle <= 170))
      return "angle: expected 1 to 170 degrees";
    return "";
  });
}

Light::Kind Light::kindOf() const noexcept {
  if (kind == "spot") return Kind::spot;
  if (kind == "point") return Kind::point;
  return Kind::directional;
}

}  // namespace mh
