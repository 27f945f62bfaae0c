// The small user-interface components: labels, images and screen rectangles.
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/reflection.h"
#include "engine/ui/text.h"

namespace mh {

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
}

void Image::describe(Describe<Image>& d) { d.field("color", &Image::color); }

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("anchor", &RectTransform::anchor)
      .field("pivot", &RectTransform::pivot)
      .field("offset", &RectTransform::offset)
      .field("size", &RectTransform::size);
}

MH_REGISTER_COMPONENT(Text)
MH_REGISTER_COMPONENT(Image)
MH_REGISTER_COMPONENT(RectTransform)

}  // namespace mh
