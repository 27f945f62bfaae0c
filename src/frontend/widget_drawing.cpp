#include "frontend/widget_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/direction_arrow.h"
#include "engine/ui/gauge.h"
#include "engine/ui/map_view.h"
#include "frontend/ui_layer.h"
#include "frontend/ui_text.h"

namespace mh::frontend {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSweepFrom = kPi * 5 / 6;  // rad, lower left (ImGui's angles run clockwise)
constexpr float kSweep = kPi * 4 / 3;      // rad, round the top to the lower right
constexpr ImU32 kOutline = IM_COL32(20, 18, 14, 210);

ImU32 packed(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImVec2 along(ImVec2 centre, float radius, float angle) {
  return {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
}

// (x, y) turned `angle` rad clockwise on the screen (y runs down), scaled and moved to `at`.
ImVec2 turned(ImVec2 at, float scale, float angle, float x, float y) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {at.x + (x * c - y * s) * scale, at.y + (x * s + y * c) * scale};
}

}  // namespace

void drawGauge(ImDrawList& list, const UiRect& rect, const Gauge& gauge) {
  const ImVec2 centre = rect.centre();
  const float radius = std::min(rect.width(), rect.height()) * 0.42f;
  const float thickness = radius * 0.16f;
  list.PathArcTo(centre, radius, kSweepFrom, kSweepFrom + kSweep, 48);
  list.PathStroke(packed(gauge.trackColor), 0, thickness);
  if (const float fill = gauge.fill(); fill > 0) {
    list.PathArcTo(centre, radius, kSweepFrom, kSweepFrom + kSweep * fill,
                   std::max(2, static_cast<int>(48 * fill)));
    list.PathStroke(packed(gauge.color), 0, thickness);
  }
  for (int k = 0; k <= 8; ++k) {
    const float a = kSweepFrom + kSweep * static_cast<float>(k) / 8;
    list.AddLine(along(centre, radius - thickness * 1.1f, a),
                 along(centre, radius - thickness * (k % 2 ? 1.6f : 2.1f), a),
                 IM_COL32(255, 255, 255, 150), std::max(1.0f, thickness * 0.18f));
  }
}

void drawArrow(ImDrawList& list, const UiRect& rect, const DirectionArrow& arrow) {
  const ImVec2 at = rect.centre();
  const float scale = std::min(rect.width(), rect.height()) * 0.45f;
  const float a = arrow.angle * kPi / 180;
  // Pointing up in a unit circle: a head and a shaft.
  const ImVec2 head[] = {turned(at, scale, a, 0, -1), turned(at, scale, a, 0.78f, -0.05f),
                         turned(at, scale, a, -0.78f, -0.05f)};
  const ImVec2 shaft[] = {turned(at, scale, a, -0.3f, -0.1f), turned(at, scale, a, 0.3f, -0.1f),
                          turned(at, scale, a, 0.3f, 0.85f), turned(at, scale, a, -0.3f, 0.85f)};
  const ImVec2 outline[] = {head[0],  head[1],  turned(at, scale, a, 0.3f, -0.05f),
                            shaft[2], shaft[3], turned(at, scale, a, -0.3f, -0.05f),
                            head[2]};
  const ImU32 fill = packed(arrow.color);
  list.AddConvexPolyFilled(head, 3, fill);
  list.AddConvexPolyFilled(shaft, 4, fill);
  list.AddPolyline(outline, 7, kOutline, ImDrawFlags_Closed, std::max(1.5f, scale * 0.08f));
}

void drawMap(ImDrawList& list, const UiRect& rect, const MapView& map, const UiFrame& frame) {
  const float rounding = rect.width() * 0.08f;
  list.AddRectFilled(rect.min, rect.max, packed(map.background), rounding);
  list.PushClipRect(rect.min, rect.max, true);
  const ImVec2 centre = rect.centre();
  const float width = rect.width();
  auto place = [&](Vec2 world) {
    const Vec2 v = map.toView(world);
    return ImVec2(centre.x + v.x * width, centre.y + v.y * width);
  };
  // The road, its bends rounded so that it reads as one band.
  const float band = std::max(2.0f, map.roadWidth / map.span * width);
  std::vector<ImVec2> road;
  road.reserve(map.road.size());
  for (const Vec2& p : map.road) road.push_back(place(p));
  if (road.size() >= 2) {
    list.AddPolyline(road.data(), static_cast<int>(road.size()), packed(map.roadColor), 0, band);
    for (const ImVec2& p : road) list.AddCircleFilled(p, band / 2, packed(map.roadColor), 12);
  }
  // The target, held on the edge when it lies beyond it.
  if (map.showTarget) {
    const Vec2 v = map.toView(map.target);
    const float reach = 0.5f - 0.07f;
    const float far = std::max(std::abs(v.x), std::abs(v.y) * width / rect.height());
    const float pull = far > reach ? reach / far : 1.0f;
    const ImVec2 t(centre.x + v.x * pull * width, centre.y + v.y * pull * width);
    const float r = width * 0.045f;
    list.AddCircleFilled(t, r * 1.35f, kOutline, 20);
    list.AddCircleFilled(t, r, packed(map.targetColor), 20);
  }
  // The player: an arrowhead in the middle, pointing the way it heads.
  const float s = width * 0.06f;
  const ImVec2 mark[] = {
      ImVec2(centre.x, centre.y - s), ImVec2(centre.x + s * 0.7f, centre.y + s * 0.7f),
      ImVec2(centre.x, centre.y + s * 0.35f), ImVec2(centre.x - s * 0.7f, centre.y + s * 0.7f)};
  list.AddConvexPolyFilled(mark, 3, packed(map.playerColor));
  const ImVec2 rest[] = {mark[0], mark[2], mark[3]};
  list.AddConvexPolyFilled(rest, 3, packed(map.playerColor));
  list.AddPolyline(mark, 4, kOutline, ImDrawFlags_Closed, std::max(1.0f, s * 0.14f));
  // North, on the rim.
  const Vec2 north = map.toView({map.player.x, map.player.y + map.span});
  const float length = std::hypot(north.x, north.y);
  if (length > 0 && frame.pass) {
    const float r = 0.5f - 0.08f;
    const ImVec2 at(centre.x + north.x / length * r * width,
                    centre.y + north.y / length * r * rect.height());
    const float box = width * 0.14f;
    TextStyle style;
    style.size = box * 0.85f;
    style.color = {1, 1, 1, 0.9f};
    drawText(list, *frame.pass, "N",
             UiRect{ImVec2(at.x - box / 2, at.y - box / 2), ImVec2(at.x + box / 2, at.y + box / 2)},
             style);
  }
  list.PopClipRect();
  list.AddRect(rect.min, rect.max, IM_COL32(255, 255, 255, 70), rounding, 0,
               std::max(1.0f, width * 0.01f));
}

}  // namespace mh::frontend
