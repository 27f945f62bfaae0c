#pragma once
// The skinned body of a character; disabled, the body is hidden.

#include "engine/render/renderer.h"

namespace mh {

class SkinnedMeshRenderer final : public Renderer {
 public:
  static void describe(Describe<SkinnedMeshRenderer>& d);
};

}  // namespace mh
