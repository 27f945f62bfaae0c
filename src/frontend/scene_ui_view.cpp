#include "frontend/scene_ui_view.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_control.h"
#include "frontend/ui_pass.h"
#include "frontend/ui_text.h"
#include "frontend/widget_drawing.h"

namespace mh::frontend {
namespace {

constexpr float kDimmed = 0.5f;   // brightness of a button that is not interactable
constexpr float kHovered = 1.2f;  // of one under the mouse
constexpr float kPressed = 0.7f;  // of one held down

ImU32 packed(const Color& c, float light = 1) {
  auto channel = [light](float v) {
    return std::clamp(v * light + (light > 1 ? 0.04f : 0), 0.0f, 1.0f);
  };
  return ImGui::ColorConvertFloat4ToU32(ImVec4(channel(c.r), channel(c.g), channel(c.b), c.a));
}

ImVec2 offset(ImVec2 p, ImVec2 by) { return ImVec2(p.x + by.x, p.y + by.y); }

}  // namespace

void SceneUiView::draw(const UiFrame& frame) {
  layout_.build(engine_, frame.width, frame.height, controls::mode());
  // A held walking stick's children (its knob) follow its lean.
  std::vector<ImVec2> shift(layout_.elements().size(), ImVec2(0, 0));
  for (std::size_t i = 0; i < layout_.elements().size(); ++i) {
    const UiElement& e = layout_.elements()[i];
    if (e.parent >= 0) shift[i] = shift[static_cast<std::size_t>(e.parent)];
    if (e.control && e.control->kind() == TouchControl::Kind::walk) {
      const ImVec2 lean = pointers_.stickLean(e.object);
      const float reach = std::min(e.rect.width(), e.rect.height()) * 0.3f;
      shift[i] = offset(shift[i], ImVec2(lean.x * reach, lean.y * reach));
      drawElement(e, frame, ImVec2(0, 0));
      continue;
    }
    drawElement(e, frame, shift[i]);
  }
}

void SceneUiView::drawElement(const UiElement& e, const UiFrame& frame, ImVec2 shift) const {
  const UiRect rect{offset(e.rect.min, shift), offset(e.rect.max, shift)};
  if (e.control && e.control->kind() == TouchControl::Kind::wheel) return drawWheel(e, frame);
  float light = 1;
  const bool dimmed = e.button && !e.button->interactable;
  if (dimmed) {
    light = kDimmed;
  } else if (e.button || e.slider || e.control) {
    switch (pointers_.look(e.object)) {
      case PointerInput::Look::hovered:
        light = kHovered;
        break;
      case PointerInput::Look::pressed:
        light = kPressed;
        break;
      case PointerInput::Look::normal:
        break;
    }
  }
  const float rounding = e.button ? 8 * frame.scale : 0;
  if (e.image) {
    Color c = e.image->color;
    if (dimmed) c.a *= 0.6f;
    const int first = frame.backdrop->VtxBuffer.Size;
    frame.backdrop->AddRectFilled(rect.min, rect.max, packed(c, light), rounding);
    if (e.button) {
      // A lighter top edge fading out by the middle: a button reads as raised (and flat
      // while held down). Shaded at its corners rather than laid over, so that no pixel is
      // blended twice.
      const float raise = light < 1 && !dimmed ? 0.05f : 0.15f;
      const Color top{c.r + (1 - c.r) * raise, c.g + (1 - c.g) * raise, c.b + (1 - c.b) * raise,
                      c.a};
      ImGui::ShadeVertsLinearColorGradientKeepAlpha(
          frame.backdrop, first, frame.backdrop->VtxBuffer.Size, rect.min,
          ImVec2(rect.min.x, rect.min.y + rect.height() * 0.45f), packed(top, light),
          packed(c, light));
    }
  }
  if (e.slider) {
    const float span = e.slider->maxValue - e.slider->minValue;
    const float t =
        span > 0 ? std::clamp((e.slider->value() - e.slider->minValue) / span, 0.0f, 1.0f) : 0;
    const float mid = rect.centre().y, half = rect.height() * 0.18f;
    const float x = rect.min.x + rect.width() * t;
    frame.backdrop->AddRectFilled(ImVec2(rect.min.x, mid - half), ImVec2(x, mid + half),
                                  packed({0.85f, 0.52f, 0.12f, 1}), half);
    frame.backdrop->AddCircleFilled(ImVec2(x, mid), rect.height() * 0.45f,
                                    packed({0.95f, 0.95f, 0.95f, 1}, light));
  }
  if (e.gauge) drawGauge(*frame.backdrop, rect, *e.gauge);
  if (e.arrow) drawArrow(*frame.backdrop, rect, *e.arrow);
  if (e.map) drawMap(*frame.backdrop, rect, *e.map, frame);
  if (e.text) {
    TextStyle style;
    style.size = static_cast<float>(e.text->fontSize) * frame.scale;
    style.color = e.text->color;
    if (dimmed)
      style.color = {style.color.r * kDimmed, style.color.g * kDimmed, style.color.b * kDimmed,
                     style.color.a};
    style.align = e.text->align();
    drawText(*frame.backdrop, *frame.pass, e.text->text, rect, style);
  }
}

void SceneUiView::drawWheel(const UiElement& e, const UiFrame& frame) const {
  // A steering wheel: rim, hub and three spokes, turned as far as the player turned it.
  const ImVec2 c = e.rect.centre();
  const float r = std::min(e.rect.width(), e.rect.height()) / 2;
  const Color base = e.image ? e.image->color : Color{0.15f, 0.15f, 0.17f, 0.85f};
  const bool held = pointers_.look(e.object) == PointerInput::Look::pressed;
  const ImU32 colour = packed(base, held ? kPressed : 1);
  ImDrawList& d = *frame.backdrop;
  d.AddCircle(c, r * 0.86f, colour, 48, r * 0.22f);
  d.AddCircleFilled(c, r * 0.24f, colour, 24);
  const float turn = pointers_.wheelTurn() * PointerInput::kWheelLock;
  for (float spoke : {0.0f, 1.5708f, 3.1416f}) {
    const float a = spoke + turn;
    d.AddLine(c, ImVec2(c.x + std::cos(a) * r * 0.8f, c.y + std::sin(a) * r * 0.8f), colour,
              r * 0.12f);
  }
  // A mark at the top of the rim shows which way is straight ahead.
  const float top = -1.5708f + turn;
  d.AddCircleFilled(ImVec2(c.x + std::cos(top) * r * 0.86f, c.y + std::sin(top) * r * 0.86f),
                    r * 0.09f, packed({0.95f, 0.6f, 0.1f, 1}));
}

}  // namespace mh::frontend
