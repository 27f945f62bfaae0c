#pragma once
// The generated textures materials name ("clouds", "grass", "mud", "road", "water", "grid",
// "wood", "metal"), made at start from seeded noise, so nothing is loaded from disk and every
// run looks the same. Each tiles seamlessly and averages mid-grey: a surface shows its
// colour times twice the texture, so the colour stays what the scene says on average.

#include <map>
#include <string>
#include <string_view>

#include "frontend/gl.h"

namespace mh::frontend {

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
  /// The sky's clouds: red is their thickness, green the same a few texels towards the
  /// light, so that the sky can light their edges and shade their cores with one read.
  [[nodiscard]] GLuint skyClouds() const noexcept { return skyClouds_; }
  [[nodiscard]] bool has(std::string_view name) const noexcept;

 private:
  std::map<std::string, GLuint, std::less<>> textures_;
  GLuint plain_ = 0, skyClouds_ = 0;
};

}  // namespace mh::frontend
