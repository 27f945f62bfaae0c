#pragma once
// A material: a colour, a generated texture, and named float and texture-offset properties
// ("_MainTex" offset, a sky's "_Rotation"). Scenes own their shared materials; a renderer
// makes its own instance the first time game code asks for it, so changing it affects that
// one object only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace mh {

class Material final : public Tracked {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] std::unique_ptr<Material> copy(std::string name) const;

  /// A property never set reads 0.
  [[nodiscard]] float getFloat(std::string_view property) const noexcept;
  void setFloat(std::string_view property, float value);
  [[nodiscard]] const std::map<std::string, float, std::less<>>& floats() const noexcept {
    return floats_;
  }
  /// Texture offset in texture units (wraps at 1); a property never set reads (0, 0).
  [[nodiscard]] Vec2 textureOffset(std::string_view property) const noexcept;
  void setTextureOffset(std::string_view property, Vec2 offset);
  [[nodiscard]] const std::map<std::string, Vec2, std::less<>>& textureOffsets() const noexcept {
    return offsets_;
  }

  Color color;                      ///< base colour (a sky's tint)
  std::string shader = "standard";  ///< "standard", "unlit" or "sky"
  std::string texture;  ///< name of a generated texture ("grid", "mud", "clouds"), or none

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vec2, std::less<>> offsets_;
};

}  // namespace mh
