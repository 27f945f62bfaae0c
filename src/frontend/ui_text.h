#pragma once
// Text in a rectangle, as the interface draws every label: broken into lines at word ends to
// the rectangle's width, the lines centred as a block on its height, each line placed left,
// centred or right; text that would not fit whole at its size is drawn smaller until it does,
// so that no word is ever cut.

#include <imgui.h>

#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "frontend/ui_layout.h"

namespace mh::frontend {

class UiPass;

struct TextStyle {
  float size = 24;  ///< px on the window, before any fitting
  Color color;      ///< of the letters
  Text::Align align = Text::Align::center;
  bool shadow = true;  ///< a faint drop shadow keeps light text readable
};

/// Draws `text` into `rect` on `list` with the pass's fonts.
void drawText(ImDrawList& list, const UiPass& fonts, std::string_view text, const UiRect& rect,
              const TextStyle& style);

}  // namespace mh::frontend
