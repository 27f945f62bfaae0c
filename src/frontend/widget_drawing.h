#pragma once
// The interface's drawn widgets, each in its laid-out rectangle: a gauge's dial, a direction
// arrow and a map. They read their components and change nothing.

#include <imgui.h>

#include "frontend/ui_layout.h"

namespace mh {
class DirectionArrow;
class Gauge;
class MapView;
}  // namespace mh

namespace mh::frontend {

struct UiFrame;

/// The dial: a 240-degree arc round the rectangle's centre, its track and the filled part,
/// with a tick at every eighth of the sweep.
void drawGauge(ImDrawList& list, const UiRect& rect, const Gauge& gauge);
/// The arrow, filling the rectangle's inscribed circle, turned to its angle, outlined dark so
/// that it reads over sky and ground alike.
void drawArrow(ImDrawList& list, const UiRect& rect, const DirectionArrow& arrow);
/// The map: its ground, the road, the target (on the edge when beyond it), the player's mark
/// in the middle pointing up, and an N where north lies.
void drawMap(ImDrawList& list, const UiRect& rect, const MapView& map, const UiFrame& frame);

}  // namespace mh::frontend
