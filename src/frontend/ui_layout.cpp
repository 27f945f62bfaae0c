#include "frontend/ui_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/direction_arrow.h"
#include "engine/ui/gauge.h"
#include "engine/ui/image.h"
#include "engine/ui/map_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_control.h"

namespace mh::frontend {
namespace {

constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;  // px

template <class C>
C* enabled(const GameObject& object) {
  C* c = object.getComponent<C>();
  return c && c->enabled() ? c : nullptr;
}

bool answers(const UiElement& e) { return e.button || e.slider || e.control; }

bool takesTaps(const UiElement& e) {
  return answers(e) || (e.image && e.image->tapTarget && e.image->color.a > 0);
}

}  // namespace

float UiLayout::scaleFor(float width, float height) noexcept {
  return std::min(width / kReferenceWidth, height / kReferenceHeight);
}

UiRect UiLayout::place(const RectTransform& r, const UiRect& parent, float scale) noexcept {
  return place(r.anchor, r.pivot, r.offset, r.size, parent, scale);
}

UiRect UiLayout::place(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size, const UiRect& parent,
                       float scale) noexcept {
  const ImVec2 px(size.x * scale, size.y * scale);
  const ImVec2 at(parent.min.x + parent.width() * anchor.x + offset.x * scale,
                  parent.min.y + parent.height() * anchor.y + offset.y * scale);
  const ImVec2 min(at.x - px.x * pivot.x, at.y - px.y * pivot.y);
  return {min, ImVec2(min.x + px.x, min.y + px.y)};
}

void UiLayout::build(const engine::Engine& engine, float width, float height, controls::Mode mode) {
  elements_.clear();
  scale_ = scaleFor(width, height);
  width_ = width;
  height_ = height;
  const UiRect screen{ImVec2(0, 0), ImVec2(width, height)};
  for (const auto& root : engine.roots())
    if (root->activeSelf()) visit(*root, screen, -1, mode);
}

void UiLayout::visit(GameObject& object, const UiRect& parent, int parentIndex,
                     controls::Mode mode) {
  UiRect rect = parent;
  if (const auto* r = enabled<RectTransform>(object)) {
    const auto* control = enabled<TouchControl>(object);
    if (control && !control->shownIn(mode)) return;
    rect = place(*r, parent, scale_);
    UiElement e;
    e.object = &object;
    e.rect = rect;
    e.parent = parentIndex;
    e.image = enabled<Image>(object);
    e.text = enabled<Text>(object);
    e.button = enabled<Button>(object);
    e.slider = enabled<Slider>(object);
    e.control = control;
    e.gauge = enabled<Gauge>(object);
    e.arrow = enabled<DirectionArrow>(object);
    e.map = enabled<MapView>(object);
    parentIndex = static_cast<int>(elements_.size());
    elements_.push_back(e);
  }
  for (const auto& child : object.children())
    if (child->activeSelf()) visit(*child, rect, parentIndex, mode);
}

int UiLayout::indexOf(const GameObject* object) const noexcept {
  for (std::size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i].object == object) return static_cast<int>(i);
  return -1;
}

int UiLayout::receiverAt(ImVec2 p) const noexcept {
  for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements_[static_cast<std::size_t>(i)];
    if (!e.rect.contains(p) || !takesTaps(e)) continue;
    for (int k = i; k >= 0; k = elements_[static_cast<std::size_t>(k)].parent)
      if (answers(elements_[static_cast<std::size_t>(k)])) return k;
    return -1;
  }
  return -1;
}

}  // namespace mh::frontend
