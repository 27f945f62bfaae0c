#pragma once
// The photo key: F12 saves what the window shows as a PNG in the data folder's screenshots/
// folder, named after the date and time ("mudhaul-2026-12-26_01-23-45.png"), and a short note
// at the foot of the screen says where for a few seconds. The picture is taken once the frame
// after the key is drawn, before it is shown, so the note is never in it.
//
// It is an engine system (frame step 6, after the interface has drawn, before the window
// shows the frame) and a layer of the interface (the note).

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"
#include "frontend/ui_layer.h"

namespace mh::frontend {

class Window;

class PhotoKey final : public engine::EngineSystem, public UiLayer {
 public:
  /// Listens to `window`'s keys; photos go under `dataDir`/screenshots. The window must
  /// outlive it.
  PhotoKey(Window& window, const std::filesystem::path& dataDir);

  /// The photo is taken at the end of each frame's drawing (the window's loop, which draws
  /// every frame), or only when takeIfDue is called (frames drawn on request).
  void setTakeEachFrame(bool on) noexcept { eachFrame_ = on; }
  /// Once a frame has been drawn: takes the photo asked for, if any.
  void takeIfDue();
  /// The latest photo saved; empty before the first.
  [[nodiscard]] const std::filesystem::path& lastPhoto() const noexcept { return last_; }

  /// The photo's file name for the local time `when`.
  [[nodiscard]] static std::string fileName(const std::tm& when);

  void frameEnd() override;
  void draw(const UiFrame& frame) override;

 private:
  Window& window_;
  std::filesystem::path folder_;
  bool eachFrame_ = true;
  bool due_ = false;  // F12 was pressed; the next drawn frame is saved
  std::filesystem::path last_;
  std::string note_;  // what the note says; empty: no note
  std::chrono::steady_clock::time_point noteUntil_;
};

}  // namespace mh::frontend
