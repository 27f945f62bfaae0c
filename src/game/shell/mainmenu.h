#pragma once
// The main menu: switches the menu's panels, holds the menu behind the acceptance panel
// until the player accepts, keeps the sound and music sliders in step with the saved
// volumes, sets the driving controls, opens links, clicks and quits. It loads no scene:
// the buttons that lead on are bound to the garage on the play panel.
//
// Panel slots of `PANELS`: 0 main, 1 exit confirmation, 3 acceptance, 4 settings, 5 the
// panel reached by SELECT, 6 cargo mode, 7 play (holds the garage), 9 career mode (shown
// over the current panel). Slots 2 and 8 are not switched here.

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/slider.h"

namespace mh {

template <class C>
class Describe;

class MAINMENU final : public Component {
 public:
  static void describe(Describe<MAINMENU>& d);

  // --- panels -----------------------------------------------------------------------------
  void play();        ///< main -> play
  void setting();     ///< main -> settings
  void exit3();       ///< bottom-left banner hidden; settings -> main
  void EXIT();        ///< main -> exit confirmation
  void yes();         ///< quits the app
  void no();          ///< bottom-left banner hidden; exit confirmation -> main
  void SELECT();      ///< play -> slot 5, with an interstitial
  void EXIT2();       ///< slot 5 -> play
  void CARGOMODE();   ///< slot 5 -> cargo mode
  void exit4();       ///< cargo mode -> slot 5
  void EXIT1();       ///< play -> main; the live garage's not-enough-coins panel hidden
  void carearmode();  ///< career-mode panel over the current one
  void ok();          ///< career-mode panel hidden
  void Accept();      ///< remembers the acceptance; acceptance -> main

  // --- driving controls (the mode holds for the life of the process) -----------------------
  void Steering();  ///< on-screen wheel; "MyControl" = 1; only the wheel indicator on
  void Touch();     ///< touch buttons; "MyControl" = 0; only the buttons indicator on
  void Titlt3();    ///< tilt; "MobileControl" = 2; only the tilt indicator on

  // --- sound ------------------------------------------------------------------------------
  /// Sound slider changed: stores "Volume" and applies it to every sound.
  void GameSound();
  /// Music slider changed: stores "musicVolume" and applies it to `music`.
  void Gamemuisc();
  /// Plays the click from its start.
  void cliksoundd();

  // --- links (the URL is the scene's argument, passed on unchanged) --------------------------
  void Linkss(const std::string& a);
  void moregame(const std::string& b);
  void modegame(const std::string& b);
  void readme(const std::string& b);
  void rateus(const std::string& b);

  /// Before the first frame: the first-run set-up, then the acceptance gate (main panel
  /// once accepted, else the acceptance panel).
  void onStart() override;
  /// Every frame: both sliders from the saved volumes, then the listener volume.
  void onUpdate() override;

  // --- scene data (designer fields, in this order) ----------------------------------------------
  Slots<Handle<GameObject>> PANELS;   ///< the panels by slot (above); at least 10
  Slots<Handle<GameObject>> buttons;  ///< control indicators: 0 tilt, 1 wheel, 2 touch buttons
  Handle<Slider> soundSlider;         ///< sound volume, 0..1
  Handle<Slider> musicslider;         ///< music volume, 0..1
  Handle<AudioSource> music;          ///< the menu music; plays by itself
  Handle<AudioSource> clicksound;     ///< the button click

 private:
  void switchPanels(int hide, int show);
  void showIndicator(int slot);
};

}  // namespace mh
