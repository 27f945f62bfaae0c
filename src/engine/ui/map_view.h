#pragma once
// A map of the ground around a point, drawn by the front-end in its rectangle: a road (a
// line through points of the ground), the player's mark with its heading, and one target.
// The view is centred on the player, turned so that the player's heading points up, and spans
// `span` metres across its width; a target beyond the edge is drawn on the edge, in its
// direction. Positions are world metres on the ground, x east and y north (the world's z).
// The game sets the road once and the player and the target every frame.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class MapView final : public Component {
 public:
  static void describe(Describe<MapView>& d);

  /// Where a world point (x east, y north, m) lies on the map, as a share of its width from
  /// its centre: x to the right, y down; beyond +-0.5 it is off the map.
  [[nodiscard]] Vec2 toView(Vec2 world) const noexcept;

  // --- what it shows (state the game sets) -------------------------------------------------
  std::vector<Vec2> road;   ///< the road's centre line, m
  Vec2 player;              ///< the player, m
  float heading = 0;        ///< the player's heading, degrees clockwise from north
  Vec2 target;              ///< the target, m
  bool showTarget = false;  ///< whether there is a target

  // --- how it looks (designer values) -------------------------------------------------------
  float span = 240;                             ///< m across the map's width; above 0
  float roadWidth = 8;                          ///< m
  Color background{0.08f, 0.1f, 0.09f, 0.72f};  ///< the ground
  Color roadColor{0.86f, 0.78f, 0.6f, 1};       ///< the road
  Color playerColor{1, 1, 1, 1};                ///< the player's mark
  Color targetColor{1.0f, 0.82f, 0.1f, 1};      ///< the target's mark
};

}  // namespace mh
