#include "engine/ui/map_view.h"

#include <cmath>

#include "engine/core/describe.h"

namespace mh {

void MapView::describe(Describe<MapView>& d) {
  d.field("road", &MapView::road)
      .field("player", &MapView::player)
      .field("heading", &MapView::heading)
      .field("target", &MapView::target)
      .field("showTarget", &MapView::showTarget)
      .field("span", &MapView::span)
      .field("roadWidth", &MapView::roadWidth)
      .field("background", &MapView::background)
      .field("roadColor", &MapView::roadColor)
      .field("playerColor", &MapView::playerColor)
      .field("targetColor", &MapView::targetColor);
  d.check([](const MapView& m) -> std::string {
    if (!(m.span > 0)) return "span: expected metres above 0";
    return m.roadWidth >= 0 ? "" : "roadWidth: expected 0 or more metres";
  });
}

Vec2 MapView::toView(Vec2 world) const noexcept {
  constexpr float kRadians = 3.14159265f / 180.0f;
  const float dx = world.x - player.x, dy = world.y - player.y;
  const float c = std::cos(heading * kRadians), s = std::sin(heading * kRadians);
  // The heading's right hand is the view's right, its forward the view's up.
  const float right = dx * c - dy * s;
  const float ahead = dx * s + dy * c;
  return {right / span, -ahead / span};
}

}  // namespace mh
