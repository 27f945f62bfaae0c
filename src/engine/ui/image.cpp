#include "engine/ui/image.h"

#include "engine/core/describe.h"

namespace mh {

void Image::describe(Describe<Image>& d) {
  d.field("color", &Image::color).field("tapTarget", &Image::tapTarget);
}

}  // namespace mh
