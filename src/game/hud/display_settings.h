#pragma once
// The display and comfort rows of the settings panel: window size, fullscreen, vsync, the
// frame-rate cap, the instruments, the minimap and pausing when the window loses focus. Each
// button steps its setting in the preference store (saved_settings.h), where the window reads
// it at once, and each row's value label says what is set now.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class DisplaySettings final : public Component {
 public:
  static void describe(Describe<DisplaySettings>& d);

  // --- the buttons' handlers -------------------------------------------------------------------
  void open();            ///< shows the panel it is on
  void close();           ///< hides it again
  void nextWindowSize();  ///< 1280x720, 1600x900, 1920x1080, round again
  void toggleFullscreen();
  void toggleVsync();
  void nextFrameCap();  ///< none, 30, 60, 120 frames/s, round again
  void toggleHud();
  void toggleMinimap();
  void togglePauseUnfocused();

  /// Shown: the labels say what is set.
  void onEnable() override;

  // --- scene data: each row's value label ------------------------------------------------------
  Handle<Text> windowSize;
  Handle<Text> fullscreen;
  Handle<Text> vsync;
  Handle<Text> frameCap;
  Handle<Text> hud;
  Handle<Text> minimap;
  Handle<Text> pauseUnfocused;

 private:
  void refresh();
};

}  // namespace mh
