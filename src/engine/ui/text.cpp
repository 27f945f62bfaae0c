#include "engine/ui/text.h"

#include "engine/core/reflection.h"

namespace mh {

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
}

}  // namespace mh
