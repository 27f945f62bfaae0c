#pragma once
// The user-interface pass: one Dear ImGui frame over the 3D view (ImGui's SDL2 backend for
// input, drawn by UiRenderer), in which each layer draws in turn; the engine system that runs
// it in the frame's drawing step, after the 3D view. It loads DejaVu Sans at a few sizes and
// answers the nearest for any text size.

#include <imgui.h>

#include <memory>
#include <vector>

#include "engine/core/internal/engine_system.h"
#include "frontend/ui_layer.h"
#include "frontend/ui_renderer.h"

namespace mh::frontend {

class Window;

class UiPass final : public engine::EngineSystem {
 public:
  /// Needs the window's GL context to be current; one at a time.
  explicit UiPass(Window& window);
  ~UiPass() override;
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Draws `layer` in every frame from now on, over the layers added before it; it must
  /// outlive the pass or be removed first.
  void addLayer(UiLayer& layer);
  void removeLayer(UiLayer& layer);
  /// One ImGui frame with every layer, drawn over what the window holds.
  void draw();
  void setDrawEachFrame(bool on) noexcept { drawEachFrame_ = on; }

  /// The loaded font that draws text of `pixels` height best (the smallest at least as big).
  [[nodiscard]] ImFont* font(float pixels) const noexcept;

  void frameEnd() override;

 private:
  Window& window_;
  bool drawEachFrame_ = true;
  std::vector<UiLayer*> layers_;
  std::vector<std::pair<float, ImFont*>> fonts_;  // by size, px
  std::unique_ptr<UiRenderer> renderer_;          // after the fonts: it uploads their atlas
};

}  // namespace mh::frontend
