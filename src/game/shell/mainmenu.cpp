#include "game/shell/mainmenu.h"

#include "engine/core/describe.h"
#include "engine/physics/vehicle_input.h"
#include "engine/services/app.h"
#include "engine/services/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

constexpr int kMain = 0, kExit = 1, kAcceptance = 3, kSettings = 4, kSelected = 5, kCargoMode = 6,
              kPlay = 7, kCareerMode = 9;
constexpr int kTiltIndicator = 0, kWheelIndicator = 1, kTouchIndicator = 2;

void hideBottomLeftBanner() {
  if (AdsManager::instance) {
    AdsManager::instance->hideAdmobBottomLeftBanner();
  }
}

}  // namespace

void MAINMENU::describe(Describe<MAINMENU>& d) {
  d.field("PANELS", &MAINMENU::PANELS)
      .filledSlots(
          {kMain, kExit, kAcceptance, kSettings, kSelected, kCargoMode, kPlay, kCareerMode})
      .field("buttons", &MAINMENU::buttons)
      .filledSlots({kTiltIndicator, kWheelIndicator, kTouchIndicator})
      .field("soundSlider", &MAINMENU::soundSlider)
      .filled()
      .field("musicslider", &MAINMENU::musicslider)
      .filled()
      .field("music", &MAINMENU::music)
      .filled()
      .field("clicksound", &MAINMENU::clicksound)
      .filled();
  d.handler("play", &MAINMENU::play)
      .handler("setting", &MAINMENU::setting)
      .handler("exit3", &MAINMENU::exit3)
      .handler("EXIT", &MAINMENU::EXIT)
      .handler("yes", &MAINMENU::yes)
      .handler("no", &MAINMENU::no)
      .handler("SELECT", &MAINMENU::SELECT)
      .handler("EXIT2", &MAINMENU::EXIT2)
      .handler("CARGOMODE", &MAINMENU::CARGOMODE)
      .handler("exit4", &MAINMENU::exit4)
      .handler("EXIT1", &MAINMENU::EXIT1)
      .handler("carearmode", &MAINMENU::carearmode)
      .handler("ok", &MAINMENU::ok)
      .handler("Accept", &MAINMENU::Accept)
      .handler("Steering", &MAINMENU::Steering)
      .handler("Touch", &MAINMENU::Touch)
      .handler("Titlt3", &MAINMENU::Titlt3)
      .handler("GameSound", &MAINMENU::GameSound)
      .handler("Gamemuisc", &MAINMENU::Gamemuisc)
      .handler("cliksoundd", &MAINMENU::cliksoundd)
      .handler("Linkss", &MAINMENU::Linkss)
      .handler("moregame", &MAINMENU::moregame)
      .handler("modegame", &MAINMENU::modegame)
      .handler("readme", &MAINMENU::readme)
      .handler("rateus", &MAINMENU::rateus);
}

void MAINMENU::onStart() {
  saved::runFirstRunSetup();
  const bool accepted = saved::isSet(saved::kAccept);
  PANELS[kMain]->setActive(accepted);
  PANELS[kAcceptance]->setActive(!accepted);
}

void MAINMENU::onUpdate() { saved::syncVolumes(*soundSlider, *musicslider); }

void MAINMENU::switchPanels(int hide, int show) {
  PANELS[hide]->setActive(false);
  PANELS[show]->setActive(true);
}

void MAINMENU::play() { switchPanels(kMain, kPlay); }
void MAINMENU::setting() { switchPanels(kMain, kSettings); }

void MAINMENU::exit3() {
  hideBottomLeftBanner();
  switchPanels(kSettings, kMain);
}

void MAINMENU::EXIT() { switchPanels(kMain, kExit); }
void MAINMENU::yes() { app::quit(); }

void MAINMENU::no() {
  hideBottomLeftBanner();
  switchPanels(kExit, kMain);
}

void MAINMENU::SELECT() {
  switchPanels(kPlay, kSelected);
  if (AdsManager::instance) {
    AdsManager::instance->showAdmobInterstitial();
  }
}

void MAINMENU::EXIT2() { switchPanels(kSelected, kPlay); }
void MAINMENU::CARGOMODE() { switchPanels(kSelected, kCargoMode); }
void MAINMENU::exit4() { switchPanels(kCargoMode, kSelected); }

void MAINMENU::EXIT1() {
  switchPanels(kPlay, kMain);
  if (VehicleSelectionN::instance) {
    VehicleSelectionN::instance->Panel[0]->setActive(false);
  }
}

void MAINMENU::carearmode() { PANELS[kCareerMode]->setActive(true); }
void MAINMENU::ok() { PANELS[kCareerMode]->setActive(false); }

void MAINMENU::Accept() {
  prefs::setInt(saved::kAccept, 1);
  switchPanels(kAcceptance, kMain);
}

void MAINMENU::showIndicator(int slot) {
  for (int i : {kTiltIndicator, kWheelIndicator, kTouchIndicator}) {
    buttons[i]->setActive(i == slot);
  }
}

void MAINMENU::Steering() {
  prefs::setInt(saved::kMyControl, 1);
  controls::setMode(controls::Mode::wheel);
  showIndicator(kWheelIndicator);
}

void MAINMENU::Touch() {
  prefs::setInt(saved::kMyControl, 0);
  controls::setMode(controls::Mode::buttons);
  showIndicator(kTouchIndicator);
}

void MAINMENU::Titlt3() {
  prefs::setInt(saved::kMobileControl, 2);
  controls::setMode(controls::Mode::tilt);
  showIndicator(kTiltIndicator);
}

void MAINMENU::GameSound() { saved::storeSoundVolume(*soundSlider); }

void MAINMENU::Gamemuisc() { music->setVolume(saved::storeMusicVolume(*musicslider)); }

void MAINMENU::cliksoundd() { clicksound->play(); }

void MAINMENU::Linkss(const std::string& a) { app::openUrl(a); }
void MAINMENU::moregame(const std::string& b) { app::openUrl(b); }
void MAINMENU::modegame(const std::string& b) { app::openUrl(b); }
void MAINMENU::readme(const std::string& b) { app::openUrl(b); }
void MAINMENU::rateus(const std::string& b) { app::openUrl(b); }

}  // namespace mh
