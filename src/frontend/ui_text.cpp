#include "frontend/ui_text.h"

#include <algorithm>
#include <vector>

#include "frontend/ui_pass.h"

namespace mh::frontend {
namespace {

constexpr float kLineSpacing = 1.15f;  // line height per px of text size
constexpr float kShrinkStep = 0.9f;    // each try at fitting draws this much smaller
constexpr float kSmallest = 6;         // px: text is never drawn smaller

using Line = std::pair<const char*, const char*>;

bool isSpace(char c) { return c == ' ' || c == '\n'; }

// The text broken at word ends into lines no wider than `width`; `fits` is false when a
// single word is wider than that.
std::vector<Line> wrap(ImFont& font, float size, std::string_view text, float width, bool& fits) {
  std::vector<Line> lines;
  fits = true;
  const char* s = text.data();
  const char* end = s + text.size();
  while (s < end) {
    const char* stop = font.CalcWordWrapPositionA(size / font.FontSize, s, end, width);
    // A word wider than the line: it stays whole on its own line, and the text must shrink.
    if (stop == s) {
      while (stop < end && !isSpace(*stop)) ++stop;
      if (stop == s) ++stop;
      fits = false;
    }
    const char* lineEnd = stop;
    while (lineEnd > s && isSpace(lineEnd[-1])) --lineEnd;
    // A line break inside the wrapped stretch starts a new line there.
    for (const char* c = s; c < lineEnd; ++c)
      if (*c == '\n') {
        lineEnd = c;
        stop = c + 1;
        break;
      }
    lines.emplace_back(s, lineEnd);
    if (font.CalcTextSizeA(size, 1e9f, 0, s, lineEnd).x > width + 0.5f) fits = false;
    s = stop;
    if (s < end && *s == '\n') ++s;
    while (s < end && *s == ' ') ++s;
  }
  return lines;
}

ImU32 packed(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

void drawText(ImDrawList& list, const UiPass& fonts, std::string_view text, const UiRect& rect,
              const TextStyle& style) {
  if (text.empty()) return;
  const float width = std::max(rect.width(), 1.0f);
  float size = style.size;
  ImFont* font = fonts.font(size);
  bool fits = false;
  std::vector<Line> lines = wrap(*font, size, text, width, fits);
  while ((!fits || size * kLineSpacing * static_cast<float>(lines.size()) > rect.height() + 0.5f) &&
         size * kShrinkStep >= kSmallest) {
    size *= kShrinkStep;
    font = fonts.font(size);
    lines = wrap(*font, size, text, width, fits);
  }
  // Letters read the atlas; the list draws everything else flat.
  list.PushTextureID(font->ContainerAtlas->TexID);
  const float lineHeight = size * kLineSpacing;
  float y =
      rect.centre().y - lineHeight * static_cast<float>(lines.size()) / 2 + (lineHeight - size) / 2;
  for (const auto& [b, e] : lines) {
    const float extent = font->CalcTextSizeA(size, 1e9f, 0, b, e).x;
    float x = rect.centre().x - extent / 2;
    if (style.align == Text::Align::left) x = rect.min.x;
    if (style.align == Text::Align::right) x = rect.max.x - extent;
    if (style.shadow) {
      list.AddText(font, size, ImVec2(x + size * 0.05f, y + size * 0.06f),
                   packed({0, 0, 0, style.color.a * 0.45f}), b, e);
    }
    list.AddText(font, size, ImVec2(x, y), packed(style.color), b, e);
    y += lineHeight;
  }
  list.PopTextureID();
}

}  // namespace mh::frontend
