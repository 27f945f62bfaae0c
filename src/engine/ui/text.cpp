#include "engine/ui/text.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"

namespace mh {

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment);
  d.property("text", &Text::text);
  d.check([](const Text& t) -> std::string {
    if (t.alignment == "left" || t.alignment == "center" || t.alignment == "right") return "";
    return "alignment \"" + log::excerpt(t.alignment) + "\" is none of left, center, right";
  });
}

Text::Align Text::align() const noexcept {
  if (alignment == "left") return Align::left;
  if (alignment == "right") return Align::right;
  return Align::center;
}

}  // namespace mh
