#include "frontend/scene_ui_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "frontend/ui_pass.h"

namespace mh::frontend {
namespace {

ImU32 packed(const Color& c, float dim = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * dim, c.g * dim, c.b * dim, c.a));
}

void drawText(const Text& text, ImVec2 min, ImVec2 max, const UiFrame& frame, float dim) {
  if (text.text.empty()) return;
  const float size = static_cast<float>(text.fontSize) * frame.scale;
  ImFont* font = frame.pass->font(size);
  const float width = std::max(max.x - min.x, size);
  // Word-wrapped lines, each centred.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* s = text.text.c_str();
  const char* end = s + text.text.size();
  while (s < end) {
    const char* stop = font->CalcWordWrapPositionA(size / font->FontSize, s, end, width);
    if (stop == s) stop = s + 1;
    const char* lineEnd = stop;
    while (lineEnd > s && (lineEnd[-1] == ' ' || lineEnd[-1] == '\n')) --lineEnd;
    lines.emplace_back(s, lineEnd);
    s = stop;
    while (s < end && (*s == ' ' || *s == '\n')) ++s;
  }
  const float lineHeight = size * 1.15f;
  float y = (min.y + max.y) / 2 - lineHeight * static_cast<float>(lines.size()) / 2 +
            (lineHeight - size) / 2;
  for (const auto& [b, e] : lines) {
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, b, e);
    const float x = (min.x + max.x) / 2 - extent.x / 2;
    // A faint shadow keeps light text readable over bright ground.
    frame.backdrop->AddText(font, size, ImVec2(x + size * 0.05f, y + size * 0.06f),
                            packed({0, 0, 0, text.color.a * 0.45f}), b, e);
    frame.backdrop->AddText(font, size, ImVec2(x, y), packed(text.color, dim), b, e);
    y += lineHeight;
  }
}

}  // namespace

void SceneUiView::draw(const UiFrame& frame) {
  const Rect screen{ImVec2(0, 0), ImVec2(frame.width, frame.height)};
  for (const auto& root : engine_.roots())
    if (root->activeSelf()) visit(*root, screen, frame);
}

void SceneUiView::visit(const GameObject& object, const Rect& parent, const UiFrame& frame) {
  Rect rect = parent;
  if (const auto* r = object.getComponent<RectTransform>(); r && r->enabled()) {
    const ImVec2 size(r->size.x * frame.scale, r->size.y * frame.scale);
    const ImVec2 anchor(parent.min.x + (parent.max.x - parent.min.x) * r->anchor.x,
                        parent.min.y + (parent.max.y - parent.min.y) * r->anchor.y);
    const ImVec2 pivot(anchor.x + r->offset.x * frame.scale, anchor.y + r->offset.y * frame.scale);
    rect.min = ImVec2(pivot.x - size.x * r->pivot.x, pivot.y - size.y * r->pivot.y);
    rect.max = ImVec2(rect.min.x + size.x, rect.min.y + size.y);
    const auto* button = object.getComponent<Button>();
    const float dim = button && !button->interactable ? 0.5f : 1.0f;
    const float rounding = button ? 8 * frame.scale : 0;
    if (const auto* image = object.getComponent<Image>(); image && image->enabled()) {
      Color c = image->color;
      if (dim < 1) c.a *= 0.6f;
      frame.backdrop->AddRectFilled(rect.min, rect.max, packed(c, dim), rounding);
      if (button) {
        // A lighter top edge: a button reads as raised.
        frame.backdrop->AddRectFilled(rect.min, ImVec2(rect.max.x, rect.min.y + size.y * 0.45f),
                                      packed({1, 1, 1, 0.12f * c.a}), rounding,
                                      ImDrawFlags_RoundCornersTop);
      }
    }
    if (const auto* slider = object.getComponent<Slider>(); slider && slider->enabled()) {
      const float span = slider->maxValue - slider->minValue;
      const float t =
          span > 0 ? std::clamp((slider->value() - slider->minValue) / span, 0.0f, 1.0f) : 0;
      const float mid = (rect.min.y + rect.max.y) / 2, half = size.y * 0.18f;
      const float x = rect.min.x + (rect.max.x - rect.min.x) * t;
      frame.backdrop->AddRectFilled(ImVec2(rect.min.x, mid - half), ImVec2(x, mid + half),
                                    packed({0.85f, 0.52f, 0.12f, 1}), half);
      frame.backdrop->AddCircleFilled(ImVec2(x, mid), size.y * 0.45f,
                                      packed({0.95f, 0.95f, 0.95f, 1}));
    }
    if (const auto* text = object.getComponent<Text>(); text && text->enabled())
      drawText(*text, rect.min, rect.max, frame, dim);
  }
  for (const auto& child : object.children())
    if (child->activeSelf()) visit(*child, rect, frame);
}

}  // namespace mh::frontend
