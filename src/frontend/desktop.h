#pragma once
// The desktop front-end of a running engine: the window, the input step, the 3D view and the
// user-interface pass over it (the scene's interface, then the simulated SDKs' ads and
// consent form over everything), each an engine system. The window takes its events and the
// input step hands them to the game at the start of each frame; in the drawing step the view
// is drawn, then the interface, then the window shows the frame. In the window's own loop
// every frame is drawn; under the automation driver frames are drawn on request, after each
// command that ran frames and for each screenshot, which looks the same because drawing
// changes nothing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/internal/engine.h"
#include "engine/sdk/internal/simulated_ad_network.h"
#include "engine/sdk/internal/simulated_consent.h"
#include "frontend/ad_overlay.h"
#include "frontend/audio/game_audio.h"
#include "frontend/input_system.h"
#include "frontend/photo_key.h"
#include "frontend/scene_renderer.h"
#include "frontend/scene_ui_view.h"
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

  /// Shows the simulated SDKs from now on: banners, full-screen ads, the consent form (which
  /// the player answers from then on). Both must outlive the desktop.
  void showSdks(engine::SimulatedAdNetwork& ads, engine::SimulatedConsent& consent);
  /// A full-screen ad is on screen now: the game's sound is muted meanwhile.
  [[nodiscard]] bool fullScreenAdOnScreen() const;
  /// Makes the game's clips and starts the sound (silent without a device); muted while a
  /// full-screen ad is on screen.
  void startSound();

  /// Every frame drawn and shown (true: the window's loop), or only on request (false).
  void setDrawEachFrame(bool on) noexcept;
  /// Draws the current state and shows it.
  void redraw();
  /// Draws the current state, writes it to `file` as a PNG and shows it; answers the size
  /// written, or nothing with `error`.
  std::optional<std::pair<int, int>> screenshot(const std::filesystem::path& file,
                                                std::string& error);

  // --- the player's input as the desktop sends it (the automation driver's taps and keys) ---
  // Each is queued as the window's own event would be and takes effect in the input step of
  // the next frame. Points are px of the 1280x720 reference screen, which spans the window.
  enum class Pointer { press, move, release };
  /// The mouse's left button at (x, y).
  void pointer(Pointer what, float x, float y);
  /// A key by its SDL name ("Up", "W", "Escape", "Space"); false when no key has that name.
  [[nodiscard]] bool key(std::string_view name, bool down);
  /// The path of what the latest press reached (an interface object, or a part of the ads'
  /// overlay: "AdOverlay/Close", "ConsentForm/Consent"); nothing when it reached nothing.
  [[nodiscard]] const std::optional<std::string>& lastPress() const noexcept;

  [[nodiscard]] Window& window() noexcept { return *window_; }
  [[nodiscard]] SceneRenderer& renderer() noexcept { return *renderer_; }
  [[nodiscard]] UiPass& ui() noexcept { return *ui_; }
  [[nodiscard]] PhotoKey& photos() noexcept { return *photos_; }

 private:
  Desktop(engine::Engine& engine, std::unique_ptr<Window> window);
  void drawPasses();

  engine::Engine& engine_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UiPass> ui_;
  std::unique_ptr<SceneUiView> sceneUi_;
  std::unique_ptr<PhotoKey> photos_;
  std::unique_ptr<AdOverlay> ads_;    // once the SDKs are shown
  std::unique_ptr<GameAudio> audio_;  // once the sound started; goes first
};

}  // namespace mh::frontend
