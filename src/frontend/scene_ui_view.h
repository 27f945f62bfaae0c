#pragma once
// The scene's own interface as it stands, drawn and never touched: every active object with
// a rectangle, in scene order (later over earlier), from its rectangle placed on the
// 1280x720 reference screen scaled evenly to the window (a child's anchor is in its
// parent's rectangle), its image colour, its text (DejaVu Sans at its size and colour,
// centred, wrapped to the rectangle) and, for a slider, its track and knob at its value. A
// button that is not interactable is dimmed.

#include "engine/core/internal/engine.h"
#include "frontend/ui_layer.h"

namespace mh {
class GameObject;
}

namespace mh::frontend {

class SceneUiView final : public UiLayer {
 public:
  explicit SceneUiView(engine::Engine& engine) noexcept : engine_(engine) {}

  void draw(const UiFrame& frame) override;

 private:
  struct Rect {
    ImVec2 min, max;  // px of the window
  };
  void visit(const GameObject& object, const Rect& parent, const UiFrame& frame);

  engine::Engine& engine_;
};

}  // namespace mh::frontend
