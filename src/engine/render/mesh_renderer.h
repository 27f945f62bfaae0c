#pragma once
// Draws its object with a primitive mesh and a material.

#include "engine/render/renderer.h"

namespace mh {

class MeshRenderer final : public Renderer {
 public:
  static void describe(Describe<MeshRenderer>& d);
};

}  // namespace mh
