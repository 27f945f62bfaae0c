#pragma once
// A light the window draws with: the sun (directional), or a cone (spot: headlights, a
// torch) or a glow (point) that lights what is near. A light works while its object is
// active and the component enabled; a directional light shines along its object's forward
// (+z), a spot light from its object along its forward. The sun is the first active
// directional light in scene order; the scene's sky lights what the sun does not.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class Light final : public Component {
 public:
  static void describe(Describe<Light>& d);

  enum class Kind { directional, spot, point };
  /// The kind the field `kind` names (checked when the scene loads).
  [[nodiscard]] Kind kindOf() const noexcept;

  // Designer fields.
  std::string kind = "directional";  ///< "directional", "spot" or "point"
  Color color;                       ///< the light's colour (alpha unused)
  float intensity = 1;               ///< brightness, 0 to 10; 1 = full sunlight on white
  float range = 25;                  ///< spot and point: where the light has faded out, m; above 0
  float angle = 50;                  ///< spot: the cone's full opening, degrees, 1 to 170
};

}  // namespace mh
