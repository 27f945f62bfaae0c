#pragma once
// The ground of a level: a heightfield whose heights are generated from a few designer
// values, so that a scene file stays small and the same values always give the same ground.
// Gentle hills come from smooth noise of a seed; flat pads (start points, markers, the
// destination) and roads are levelled to the object's own height and blend into the hills.
// The field is centred on its object (x and z), at the object's height; it is always static.
// A "terrain" mesh renderer on the same object draws it from heightAt / sampleHeight.

#include <vector>

#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class TerrainCollider final : public Collider {
 public:
  static void describe(Describe<TerrainCollider>& d);
  TerrainCollider() noexcept : Collider(Shape::terrain) {}

  // --- heights -------------------------------------------------------------------------------
  /// The ground height at a world point (x, z), m, exactly as collisions see it; outside the
  /// field, the height of its nearest edge.
  [[nodiscard]] float heightAt(float worldX, float worldZ) const;
  /// Samples per side (resolution) and the spacing between samples along x and z, m.
  [[nodiscard]] int samples() const noexcept { return resolution; }
  [[nodiscard]] Vec2 spacing() const noexcept;
  /// The sample at column i (along x) and row j (along z), above the object's height, m.
  [[nodiscard]] float sampleHeight(int i, int j) const;
  /// Regenerates the heights from the designer values (done on first use); a collider in play
  /// takes the new ground when it is next enabled.
  void generate();
  [[nodiscard]] const std::vector<float>& heights() const;  ///< row by row, j * samples() + i

  [[nodiscard]] Vec3 worldCenter() const noexcept override;

  // Designer fields.
  Vec2 size{200, 200};     ///< extent along x and z, m; each above 0
  int resolution = 129;    ///< samples per side, 2 to 1025
  float hillHeight = 3;    ///< highest hill above the flat ground, m; 0 = flat
  float hillSize = 40;     ///< typical distance from one hill top to the next, m; above 0
  int seed = 1;            ///< which hills
  std::vector<Vec3> pads;  ///< flat discs: (x, z, radius) in the object's space, m
  std::vector<Vec2> road;  ///< a flat road through these points (x, z), object space, m
  float roadWidth = 8;     ///< m
  float flatBlend = 8;     ///< how far pads and roads take to rise into the hills, m

 private:
  [[nodiscard]] float generatedHeight(float x, float z) const noexcept;
  mutable std::vector<float> heights_;  // made on first use
};

}  // namespace mh
