#pragma once
// The scene's own interface as the player sees it, drawn from the layout (ui_layout.h) and
// never changed by drawing: every laid-out object in scene order (later over earlier), its
// image colour, its text (DejaVu Sans at its size, colour and alignment, smaller where it
// would not fit), for a slider its track and knob at its value, and the drawn widgets (a
// gauge's dial, a direction arrow, a map) under the text. Buttons read as raised;
// one under the mouse brightens, one held down darkens, and a button that is not
// interactable is dimmed. A held pedal shows pressed, the on-screen wheel is drawn turned as
// far as it is, and a held walking stick's knob leans towards the finger.

#include "engine/core/internal/engine.h"
#include "frontend/pointer_input.h"
#include "frontend/ui_layer.h"
#include "frontend/ui_layout.h"

namespace mh::frontend {

class SceneUiView final : public UiLayer {
 public:
  /// `pointers` tells what is hovered and held; both must outlive the view.
  SceneUiView(engine::Engine& engine, const PointerInput& pointers) noexcept
      : engine_(engine), pointers_(pointers) {}

  void draw(const UiFrame& frame) override;

 private:
  void drawElement(const UiElement& e, const UiFrame& frame, ImVec2 shift) const;
  void drawWheel(const UiElement& e, const UiFrame& frame) const;

  engine::Engine& engine_;
  const PointerInput& pointers_;
  UiLayout layout_;  // rebuilt for each frame drawn
};

}  // namespace mh::frontend
