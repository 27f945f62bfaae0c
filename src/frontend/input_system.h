#pragma once
// The front-end's input step: the engine system that, at the start of each frame (after the
// window has taken its events), hands the player's input to the game. The window's events
// since the last frame are kept as they come and acted on here, in order:
//   1. the ads and the consent form (AdOverlay) see the frame first; while one of them has
//      the screen every tap and the back key go to it and the game hears nothing;
//   2. the mouse and fingers reach the interface and the on-screen controls (PointerInput),
//      hit-tested against the layout of this frame, so that what a tap reaches is what is
//      drawn there; a tap the interface takes never also drives;
//   3. the keyboard and game controllers (PlayerInput): the key actions back and get in /
//      out click the topmost button whose shortcut names them among those a tap could
//      reach now (none under a panel), and what is held drives and walks.
// While the engine holds the player's input (a replay plays), only the ads' overlay hears it.
// It must join the engine after the window, so that its frameStart runs after the window's.

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"
#include "frontend/player_input.h"
#include "frontend/pointer_input.h"
#include "frontend/ui_layout.h"

namespace mh::frontend {

class AdOverlay;
class Window;

class InputSystem final : public engine::EngineSystem {
 public:
  /// Listens to `window`'s events; both must outlive it.
  InputSystem(engine::Engine& engine, Window& window);

  /// The ads and the consent form take input first from now on (nullptr: none); it must
  /// outlive this system or be replaced first.
  void setOverlay(AdOverlay* overlay) noexcept { overlay_ = overlay; }

  [[nodiscard]] const PointerInput& pointers() const noexcept { return pointers_; }
  /// The path of what the latest press reached (an interface object, or a part of the ads'
  /// overlay); nothing when it reached nothing.
  [[nodiscard]] const std::optional<std::string>& lastPress() const noexcept { return lastPress_; }
  /// A press is on its way: until it is taken, nothing was reached.
  void forgetLastPress() noexcept { lastPress_.reset(); }

  void frameStart() override;

 private:
  void take(const SDL_Event& event);
  void pointerEvent(const SDL_Event& event, bool capturing);
  void pressShortcut(keys::Action action);
  [[nodiscard]] ImVec2 windowPixels(int x, int y) const;
  [[nodiscard]] ImVec2 fingerPixels(float x, float y) const;

  engine::Engine& engine_;
  Window& window_;
  AdOverlay* overlay_ = nullptr;
  PointerInput pointers_;
  PlayerInput players_;
  UiLayout layout_;  // of this frame, built again after a tap or a key changed the screen
  std::vector<SDL_Event> events_;           // since the last frame, in order
  std::vector<PointerId> overlayPointers_;  // pointers that went down on the overlay
  bool captured_ = false;                   // the overlay had the screen last frame
  bool held_ = false;                       // the player's input was held last frame
  std::optional<std::string> lastPress_;
};

}  // namespace mh::frontend
