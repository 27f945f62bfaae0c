// The main menu on the real scene: the acceptance gate, the panels, the volume sliders, the
// driving controls, links and quitting.
#include "game/shell/mainmenu.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/vehicle_input.h"
#include "engine/services/app.h"
#include "engine/services/prefs.h"
#include "engine/ui/slider.h"
#include "game/shell/vehicle_selection_n.h"
#include "shell_game.h"

namespace mh {
namespace {

MAINMENU& menu(test::ShellGame& game) { return game.object("Menu").requireComponent<MAINMENU>(); }

std::set<int> shownPanels(test::ShellGame& game) {
  std::set<int> shown;
  MAINMENU& m = menu(game);
  for (int slot = 0; slot < static_cast<int>(m.PANELS.size()); ++slot) {
    if (m.PANELS[slot] && m.PANELS[slot]->activeSelf()) {
      shown.insert(slot);
    }
  }
  return shown;
}

void openAccepted(test::ShellGame& game) {
  prefs::setInt("accept", 1);
  game.open("MAINMENU");
}

TEST(MainMenu, TheFirstStartAsksForAcceptanceAtFullVolumeWithNoCoins) {
  test::ShellGame game;
  game.open("MAINMENU");
  EXPECT_EQ(shownPanels(game), (std::set<int>{3})) << "the acceptance panel alone";
  EXPECT_EQ(menu(game).soundSlider->value(), 1.0f);
  EXPECT_EQ(menu(game).musicslider->value(), 1.0f);
  EXPECT_EQ(prefs::getFloat("Volume"), 1.0f);
  EXPECT_EQ(prefs::getFloat("musicVolume"), 1.0f);
  EXPECT_EQ(audio::listenerVolume(), 1.0f);
  EXPECT_EQ(game.object("Canvas/MainPanel/Coins/Amount").requireComponent<Text>().text, "0");

  ASSERT_TRUE(game.tap("Canvas/AcceptancePanel/Box/Accept"));
  EXPECT_EQ(shownPanels(game), (std::set<int>{0}));
  EXPECT_EQ(prefs::getInt("accept"), 1);
  EXPECT_EQ(game.object("Canvas/MainPanel/Coins/Amount").requireComponent<Text>().text, "0");

  game.open("MAINMENU");
  EXPECT_EQ(shownPanels(game), (std::set<int>{0})) << "later starts open the main panel";
}

// Each step taps a real button of the scene and names the panels shown afterwards.
TEST(MainMenu, EveryButtonSwitchesExactlyItsPanels) {
  struct Step {
    const char* button;
    std::set<int> shown;
  };
  const Step steps[] = {
      {"Canvas/MainPanel/Play", {7}},          {"Canvas/PlayPanel/Select", {5}},
      {"Canvas/ModePanel/CargoMode", {6}},     {"Canvas/CargoModePanel/Back", {5}},
      {"Canvas/ModePanel/CareerMode", {5, 9}}, {"Canvas/CareerModePanel/Box/Ok", {5}},
      {"Canvas/ModePanel/Back", {7}},          {"Canvas/PlayPanel/Back", {0}},
      {"Canvas/MainPanel/Settings", {4}},      {"Canvas/SettingsPanel/Box/Back", {0}},
      {"Canvas/MainPanel/Exit", {1}},          {"Canvas/ExitPanel/Box/No", {0}},
  };
  test::ShellGame game;
  openAccepted(game);
  for (const Step& s : steps) {
    ASSERT_TRUE(game.tap(s.button)) << s.button;
    game->runFrame();
    EXPECT_EQ(shownPanels(game), s.shown) << "after " << s.button;
  }
  EXPECT_EQ(game.engine().errors(), std::vector<std::string>{});
}

TEST(MainMenu, CareerModeOpensOverWhateverIsShownAndOkClosesOnlyIt) {
  test::ShellGame game;
  openAccepted(game);
  for (int under : {0, 4, 7}) {
    for (int slot : {0, 4, 7}) {
      menu(game).PANELS[slot]->setActive(slot == under);
    }
    menu(game).carearmode();
    EXPECT_EQ(shownPanels(game), (std::set<int>{under, 9}));
    menu(game).ok();
    EXPECT_EQ(shownPanels(game), (std::set<int>{under}));
  }
}

TEST(MainMenu, LeavingThePlayPanelHidesTheGaragesNotEnoughCoinsPanel) {
  test::ShellGame game;
  openAccepted(game);
  menu(game).EXIT1();
  EXPECT_EQ(shownPanels(game), (std::set<int>{0})) << "with no garage started, only the panels";
  game.tap("Canvas/MainPanel/Play");
  game->runFrame();
  ASSERT_TRUE(VehicleSelectionN::instance);
  game.tap("Canvas/PlayPanel/Right");
  game.tap("Canvas/PlayPanel/Buy");
  ASSERT_TRUE(VehicleSelectionN::instance->Panel[0]->activeSelf());
  game.tap("Canvas/PlayPanel/Back");
  EXPECT_FALSE(VehicleSelectionN::instance->Panel[0]->activeSelf());
  EXPECT_EQ(shownPanels(game), (std::set<int>{0}));
}

TEST(MainMenu, DraggingTheSoundSliderToZeroSilencesEverythingAndStaysSilent) {
  test::ShellGame game;
  openAccepted(game);
  menu(game).soundSlider->setValue(0.0f);
  EXPECT_EQ(audio::listenerVolume(), 0.0f) << "at once";
  EXPECT_EQ(prefs::getFloat("Volume"), 0.0f);
  game->runFrames(3);
  EXPECT_EQ(audio::listenerVolume(), 0.0f);
  EXPECT_EQ(menu(game).soundSlider->value(), 0.0f);

  audio::setListenerVolume(1.0f);  // as a gameplay pause would for one frame
  game->runFrame();
  EXPECT_EQ(audio::listenerVolume(), 0.0f) << "the menu sets it from the saved volume each frame";

  game.open("MAINMENU");
  EXPECT_EQ(menu(game).soundSlider->value(), 0.0f) << "the next start keeps it";
  EXPECT_EQ(audio::listenerVolume(), 0.0f);
}

TEST(MainMenu, TheMusicSliderDrivesTheMusicAndASavedValueReachesItOnTheNextStart) {
  test::ShellGame game;
  openAccepted(game);
  menu(game).musicslider->setValue(0.25f);
  EXPECT_EQ(prefs::getFloat("musicVolume"), 0.25f);
  EXPECT_EQ(menu(game).music->volume(), 0.25f);

  game.open("MAINMENU");
  EXPECT_EQ(menu(game).musicslider->value(), 0.25f);
  EXPECT_EQ(menu(game).music->volume(), 0.25f) << "the designed volume gave way to the saved one";
  EXPECT_TRUE(menu(game).music->isPlaying()) << "the menu music plays by itself";
}

TEST(MainMenu, TheDrivingControlChoiceSetsTheModeTheIndicatorsAndTheKeys) {
  struct Case {
    std::vector<const char*> taps;
    controls::Mode mode;
    std::vector<bool> indicators;  // tilt, wheel, buttons
    int myControl, mobileControl;
  };
  const Case cases[] = {
      {{"Tilt"}, controls::Mode::tilt, {true, false, false}, 0, 2},
      {{"Wheel"}, controls::Mode::wheel, {false, true, false}, 1, 0},
      {{"Tilt", "Buttons"}, controls::Mode::buttons, {false, false, true}, 0, 2},
      {{"Wheel", "Tilt"}, controls::Mode::tilt, {true, false, false}, 1, 2},
  };
  for (const Case& c : cases) {
    test::ShellGame game;
    openAccepted(game);
    game.tap("Canvas/MainPanel/Settings");
    std::string what;
    for (const char* t : c.taps) {
      what += std::string(t) + " ";
      ASSERT_TRUE(game.tap(std::string("Canvas/SettingsPanel/Box/") + t)) << t;
    }
    EXPECT_EQ(controls::mode(), c.mode) << what;
    const std::vector<bool> shown = {menu(game).buttons[0]->activeSelf(),
                                     menu(game).buttons[1]->activeSelf(),
                                     menu(game).buttons[2]->activeSelf()};
    EXPECT_EQ(shown, c.indicators) << what;
    EXPECT_EQ(prefs::getInt("MyControl"), c.myControl) << what;
    EXPECT_EQ(prefs::getInt("MobileControl"), c.mobileControl) << what;
  }
}

TEST(MainMenu, LinksOpenTheirUrlsUnchangedWithAClickAndYesQuits) {
  test::ShellGame game;
  game.open("MAINMENU");
  const std::vector<std::string> links = {
      "Canvas/AcceptancePanel/Box/PrivacyPolicy", "Canvas/MainPanel/MoreGames",
      "Canvas/MainPanel/RateUs", "Canvas/MainPanel/HowToPlay", "Canvas/ModePanel/MoreModes"};
  for (const std::string panel : {"MainPanel", "ModePanel"}) {
    game.object("Canvas/" + panel).setActive(true);
  }
  const std::size_t before = app::openedUrls().size();
  for (const auto& link : links) {
    ASSERT_TRUE(game.tap(link)) << link;
  }
  const std::vector<std::string> opened(app::openedUrls().begin() + static_cast<long>(before),
                                        app::openedUrls().end());
  EXPECT_EQ(opened,
            (std::vector<std::string>{
                "https://mudhaul.example.org/privacy", "https://mudhaul.example.org/games",
                "https://mudhaul.example.org/rate", "https://mudhaul.example.org/how-to-play",
                "https://mudhaul.example.org/modes"}));
  EXPECT_TRUE(menu(game).clicksound->isPlaying());

  menu(game).Linkss("https://mudhaul.example.org/?from=menu&to= garage");
  EXPECT_EQ(app::openedUrls().back(), "https://mudhaul.example.org/?from=menu&to= garage")
      << "passed on unchanged";
  EXPECT_FALSE(app::quitRequested());
  game.object("Canvas/ExitPanel").setActive(true);
  ASSERT_TRUE(game.tap("Canvas/ExitPanel/Box/Yes"));
  EXPECT_TRUE(app::quitRequested());
}

}  // namespace
}  // namespace mh
