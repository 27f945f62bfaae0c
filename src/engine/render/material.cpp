#include "engine/render/material.h"

namespace mh {

std::unique_ptr<Material> Material::copy(std::string name) const {
  auto m = std::make_unique<Material>(std::move(name));
  m->color = color;
  m->shader = shader;
  m->texture = texture;
  m->floats_ = floats_;
  m->offsets_ = offsets_;
  return m;
}

float Material::getFloat(std::string_view property) const noexcept {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view property, float value) {
  floats_.insert_or_assign(std::string(property), value);
}

Vec2 Material::textureOffset(std::string_view property) const noexcept {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? Vec2{} : it->second;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
  offsets_.insert_or_assign(std::string(property), offset);
}

}  // namespace mh
