#pragma once
// The display settings of the preference store (saved_settings.h: window size, fullscreen,
// vsync, frame-rate cap) applied to the window: at the start, where the command line did not
// choose, and at once whenever the settings panel changes one. It is an engine system that
// looks at the start of each frame.

#include "app/options.h"
#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"
#include "frontend/window.h"

namespace mh::app {

class WindowSettings final : public engine::EngineSystem {
 public:
  /// Applies the stored settings the command line in `options` left open to `window`, and
  /// joins `engine`; both must outlive this.
  WindowSettings(engine::Engine& engine, frontend::Window& window, const Options& options);
  ~WindowSettings() override;
  WindowSettings(const WindowSettings&) = delete;
  WindowSettings& operator=(const WindowSettings&) = delete;

  /// Each frame: applies each setting that changed since the last look.
  void frameStart() override { apply(); }
  /// The frame-rate cap, frames/s; 0 = none.
  [[nodiscard]] int frameCap() const noexcept { return seen_.frameCap; }

 private:
  struct Stored {
    int size = 0;  // kWindowSize
    bool fullscreen = false;
    bool vsyncOff = false;
    int frameCap = 0;
  };
  [[nodiscard]] static Stored read();
  void apply();

  engine::Engine& engine_;
  frontend::Window& window_;
  Stored seen_;  // as last applied
};

}  // namespace mh::app
