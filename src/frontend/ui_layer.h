#pragma once
// A layer of the user interface drawn over the 3D view in one Dear ImGui frame (the scene's
// own interface, and whatever the front-end adds over it). Layers draw in the order they
// were added to the interface pass; they read the game and must not change it.

#include <imgui.h>

namespace mh::frontend {

class UiPass;

/// What a layer draws with in one frame.
struct UiFrame {
  float width = 0, height = 0;     ///< the window, px
  float scale = 1;                 ///< px of the window per px of the 1280x720 reference screen
  ImDrawList* backdrop = nullptr;  ///< drawn over the 3D view, under ImGui's own windows
  const UiPass* pass = nullptr;    ///< its fonts
};

class UiLayer {
 public:
  virtual ~UiLayer() = default;
  /// Draws this frame's part of the interface, inside the ImGui frame.
  virtual void draw(const UiFrame& frame) = 0;
};

}  // namespace mh::frontend
