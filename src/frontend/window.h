#pragma once
// The desktop window and its GL context, on SDL2: resizable, the game's name and icon,
// fullscreen on request or with F11, vsync unless turned off. It is the front-end's engine
// system for input: at the start of each frame it takes the window's events, turns losing
// and regaining focus into the app going to the background and coming back (in that frame's
// input step, however early the events were taken; the first focus a new window gets is no
// return), a close into quitting, and hands every event to its listeners. At the end of a
// frame's drawing it shows what was drawn.

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"

namespace mh::frontend {

struct WindowOptions {
  int width = 1280;         ///< px
  int height = 720;         ///< px
  bool fullscreen = false;  ///< start fullscreen (the whole display)
  bool vsync = true;        ///< wait for the display's refresh when showing a frame
  bool hidden = false;      ///< never shown (benchmarks draw into it unseen)
  /// Losing and regaining focus is the app going to the background and coming back, and lets
  /// go of held keys and pointers. Off under the automation driver, whose `app` op says so
  /// instead: a script's run must not depend on which window has the focus.
  bool followFocus = true;
};

class Window final : public engine::EngineSystem {
 public:
  /// Opens the window; nothing, with the reason in `error`, when there is no display or no
  /// OpenGL 3.3.
  [[nodiscard]] static std::unique_ptr<Window> open(engine::Engine& engine,
                                                    const WindowOptions& options,
                                                    std::string& error);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The size drawn into, in pixels.
  [[nodiscard]] std::pair<int, int> drawableSize() const noexcept;
  [[nodiscard]] bool fullscreen() const noexcept;
  void setFullscreen(bool on);
  /// The window's size when not fullscreen, px (applied at once when windowed).
  void setWindowedSize(int width, int height);
  /// Waits for the display's refresh when showing a frame, or not.
  void setVsync(bool on);
  /// Whether the window asked to close (the player quit).
  [[nodiscard]] bool closed() const noexcept { return closed_; }

  /// Takes the window's events now (the frame loop does so at the start of each frame).
  void pumpEvents();
  /// Every event taken goes to `listener` too (the UI, the input), in the order added.
  void addListener(std::function<void(const SDL_Event&)> listener);
  /// Shows the frame drawn.
  void present();
  /// Waits until GL has finished everything asked of it (for timing a frame).
  void waitForGpu() const;
  /// Writes the frame drawn so far to a PNG; answers its size, or nothing with `error`.
  std::optional<std::pair<int, int>> screenshot(const std::filesystem::path& file,
                                                std::string& error) const;
  /// Shows each frame at the end of the frame's drawing step (the window's own loop), or
  /// only on present() (the automation driver).
  void setPresentEachFrame(bool on) noexcept { presentEachFrame_ = on; }
  /// Whether focus changes reach the game (WindowOptions::followFocus), now: not while the
  /// player's input is held (Engine::holdPlayerInput).
  [[nodiscard]] bool followsFocus() const noexcept {
    return followFocus_ && !engine_.playerInputHeld();
  }

  [[nodiscard]] SDL_Window* sdlWindow() const noexcept { return window_; }
  [[nodiscard]] SDL_GLContext glContext() const noexcept { return context_; }

  /// Puts `event` in the window's queue as if the desktop had sent it (the automation driver's
  /// taps and keys); it is taken with the next events.
  void push(SDL_Event event);

  void frameStart() override;
  void frameEnd() override;

 private:
  Window(engine::Engine& engine, SDL_Window* window, SDL_GLContext context) noexcept
      : engine_(engine), window_(window), context_(context) {}
  void handle(const SDL_Event& event);

  engine::Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool closed_ = false;
  bool presentEachFrame_ = true;
  bool followFocus_ = true;  // WindowOptions::followFocus
  bool fullscreen_ = false;
  std::pair<int, int> windowed_{1280, 720};  // the size before going fullscreen, px
  std::pair<int, int> windowedAt_{0, 0};     // and the place, px
  std::vector<std::function<void(const SDL_Event&)>> listeners_;
  std::vector<bool> focusChanges_;  // taken, not yet told: true = gained, false = lost
  bool background_ = false;         // the app was told it went to the background
};

}  // namespace mh::frontend
