// The small user-interface components: labels, images and screen rectangles.
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/reflection.h"
#include "platform/text.h"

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
