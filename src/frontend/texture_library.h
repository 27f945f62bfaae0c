#pragma once
// The generated textures materials name ("clouds", "grass", "mud", "road", "water", "grid",
// "wood", "metal"), made at start from seeded noise, so nothing is loaded from disk and every
// run looks the same. Each tiles seamlessly and averages mid-grey: a surface shows its
// colour times twice the texture, so the colour stays what the scene says on average.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "frontend/gl.h"

namespace mh::frontend {

/// How the sky's clouds look in a weather.
struct CloudLook {
  Vec3 lit;         ///< their sunny tops
  Vec3 shade;       ///< their thick grey cores
  float cover = 0;  ///< how much of the sky they cover, 0..1
  bool operator==(const CloudLook&) const = default;
};

class TextureLibrary {
 public:
  TextureLibrary();
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  /// The texture of that name; an unknown or empty name answers the plain one.
  [[nodiscard]] GLuint get(std::string_view name) const noexcept;
  /// The plain texture (mid-grey: the colour alone shows).
  [[nodiscard]] GLuint plain() const noexcept { return plain_; }
  /// The sky's clouds as the last `colourClouds` made them: rgb their colour, halved (lit
  /// edges are brighter than white), a how much of the sky's colour they hide.
  [[nodiscard]] GLuint skyClouds() const noexcept { return skyClouds_; }
  /// Colours the clouds for `look`, when it is not the look they have: the weather changes
  /// seldom, so the sky's pixels read their colour rather than work it out.
  void colourClouds(const CloudLook& look);
  [[nodiscard]] bool has(std::string_view name) const noexcept;

 private:
  std::map<std::string, GLuint, std::less<>> textures_;
  GLuint plain_ = 0, skyClouds_ = 0;
  // The clouds' thickness at each texel, 0..1, and the same a few texels towards the light:
  // the difference lights one flank of each billow and shades the other.
  std::vector<float> thickness_, towardsLight_;
  CloudLook cloudLook_{{-1, -1, -1}, {-1, -1, -1}, -1};  // none yet
};

}  // namespace mh::frontend
