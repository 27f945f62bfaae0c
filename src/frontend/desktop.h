#pragma once
// The desktop front-end of a running engine: the window, the 3D view and the user-interface
// pass over it, each an engine system in the frame's drawing step (the view, then the
// interface, then the window shows the frame). In the window's own loop every frame is
// drawn; under the automation driver frames are drawn on request, after each command that
// ran frames and for each screenshot, which looks the same because drawing changes nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/internal/engine.h"
#include "frontend/scene_renderer.h"
#include "frontend/ui_pass.h"
#include "frontend/window.h"

namespace mh::frontend {

class Desktop {
 public:
  /// Opens the window and joins the engine's frame loop; nothing, with `error`, when there
  /// is no display.
  [[nodiscard]] static std::unique_ptr<Desktop> open(engine::Engine& engine,
                                                     const WindowOptions& options,
                                                     std::string& error);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  /// Every frame drawn and shown (true: the window's loop), or only on request (false).
  void setDrawEachFrame(bool on) noexcept;
  /// Draws the current state and shows it.
  void redraw();
  /// Draws the current state, writes it to `file` as a PNG and shows it; answers the size
  /// written, or nothing with `error`.
  std::optional<std::pair<int, int>> screenshot(const std::filesystem::path& file,
                                                std::string& error);

  [[nodiscard]] Window& window() noexcept { return *window_; }
  [[nodiscard]] SceneRenderer& renderer() noexcept { return *renderer_; }
  [[nodiscard]] UiPass& ui() noexcept { return *ui_; }

 private:
  Desktop(engine::Engine& engine, std::unique_ptr<Window> window);
  void drawPasses();

  engine::Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UiPass> ui_;
};

}  // namespace mh::frontend
