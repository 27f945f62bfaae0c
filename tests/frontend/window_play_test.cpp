// The game played in its window through the real binary (`mudhaul --automate --window`) by
// taps and keys only, as a person plays it: what a tap reaches at any window size and shape,
// a whole delivery from the terms to the menu again, the ads a player meets and the consent
// form. Screenshots are checked for what each screen must show.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/window_session.h"

namespace mh {
namespace {

using nlohmann::json;
using test::Picture;
using test::WindowSession;

// --- where things are ------------------------------------------------------------------------

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // px of the window
};

// One rectangle of a scene, in px of the 1280x720 reference screen.
struct Placed {
  double ax, ay;  // anchor in the parent, 0..1
  double px, py;  // pivot, 0..1
  double ox, oy;  // offset
  double w, h;    // size
};

// Where `r` lies inside `parent` on a window whose scale to the reference screen is `s`: the
// anchor a point of the parent, offset and size scaled evenly.
Box place(const Box& parent, const Placed& r, double s) {
  const double x = parent.x0 + (parent.x1 - parent.x0) * r.ax + r.ox * s - r.w * s * r.px;
  const double y = parent.y0 + (parent.y1 - parent.y0) * r.ay + r.oy * s - r.h * s * r.py;
  return {x, y, x + r.w * s, y + r.h * s};
}

struct Window {
  int w = 1280, h = 720;
  [[nodiscard]] double scale() const { return std::min(w / 1280.0, h / 720.0); }
  [[nodiscard]] std::string size() const { return std::to_string(w) + "x" + std::to_string(h); }
  /// The tap, in reference px (which span the window), at the centre of the last rectangle
  /// of a chain from the window down.
  [[nodiscard]] std::pair<double, double> tapAt(std::initializer_list<Placed> chain) const {
    Box b{0, 0, static_cast<double>(w), static_cast<double>(h)};
    for (const Placed& p : chain) b = place(b, p, scale());
    return {(b.x0 + b.x1) / 2 * 1280 / w, (b.y0 + b.y1) / 2 * 720 / h};
  }
};

// The main menu's panels fill the reference screen, centred.
constexpr Placed kMenuPanel{0.5, 0.5, 0.5, 0.5, 0, 0, 1280, 720};

// --- pictures --------------------------------------------------------------------------------

bool green(const Picture::Pixel& p) { return p.g > 110 && p.g > p.r + 40 && p.g > p.b + 40; }
bool gold(const Picture::Pixel& p) { return p.r > 180 && p.g > 150 && p.b < 110; }
bool white(const Picture::Pixel& p) { return p.r > 230 && p.g > 230 && p.b > 220; }
bool panelGrey(const Picture::Pixel& p) {
  return p.r < 70 && p.g < 75 && p.b < 80 && std::abs(p.r - p.b) < 20;
}

double share(const Picture& p, int x0, int y0, int x1, int y1,
             const std::function<bool(const Picture::Pixel&)>& test) {
  return static_cast<double>(p.count(x0, y0, x1, y1, test)) / ((x1 - x0) * (y1 - y0));
}

// --- the session -----------------------------------------------------------------------------

// Game time passes until the object `ref` names is shown (or hidden).
::testing::AssertionResult waitFor(WindowSession& game, const std::string& ref, bool shown,
                                   double seconds = 10) {
  return test::contains(
      game.send({{"op", "wait"},
                 {"seconds", seconds},
                 {"until", {{"ref", ref}, {"key", "activeSelf"}, {"value", shown}}}}),
      {{"value", true}});
}

json fullScreenAd(WindowSession& game) {
  return game.send({{"op", "ads"}, {"onScreen", true}})["value"]["fullScreen"];
}

bool shown(WindowSession& game, const std::string& ref) {
  return game.get(ref).value("activeSelf", false);
}

// The close button of a full-screen ad, top right.
constexpr double kCloseX = 1220, kCloseY = 60;

// Sits out an interstitial's countdown and taps its close button, as a player does.
void closeInterstitial(WindowSession& game) {
  ASSERT_EQ(fullScreenAd(game)["format"], "interstitial");
  EXPECT_TRUE(game.tap(kCloseX, kCloseY).is_null()) << "no close button during the countdown";
  EXPECT_FALSE(fullScreenAd(game).is_null());
  ASSERT_TRUE(game.ok({{"op", "wait"}, {"seconds", 5}}));
  EXPECT_EQ(game.tap(kCloseX, kCloseY), "AdOverlay/Close");
  EXPECT_TRUE(fullScreenAd(game).is_null());
}

void acceptTheTerms(WindowSession& game, const Window& window = {}) {
  ASSERT_TRUE(game.waitForScene("MAINMENU"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  const auto [x, y] = window.tapAt(
      {kMenuPanel, {0.5, 0.5, 0.5, 0.5, 0, 0, 820, 480}, {0.5, 1, 0.5, 1, 0, -40, 360, 72}});
  EXPECT_EQ(game.tap(x, y), "Canvas/AcceptancePanel/Box/Accept");
  ASSERT_TRUE(shown(game, "MAINMENU.PANELS[0]")) << "the main panel after accepting";
}

// --- what a tap reaches -----------------------------------------------------------------------

class TapsReachTheirButtons : public ::testing::TestWithParam<Window> {};

TEST_P(TapsReachTheirButtons, EachMainMenuButtonRunsItsBindingAndNothingElseTakesATap) {
  const Window window = GetParam();
  WindowSession game({}, window.size());
  acceptTheTerms(game, window);
  const auto urls = [&] { return game.get("App.openedUrls").size(); };
  const struct {
    const char* name;
    Placed rect;
    std::function<bool()> reached;  // what its binding did
  } kButtons[] = {
      {"Play",
       {0.5, 0.5, 0.5, 0.5, 0, 20, 320, 76},
       [&] { return shown(game, "MAINMENU.PANELS[7]"); }},
      {"Settings",
       {0.5, 0.5, 0.5, 0.5, 0, 110, 280, 64},
       [&] { return shown(game, "MAINMENU.PANELS[4]"); }},
      {"Exit",
       {0.5, 0.5, 0.5, 0.5, 0, 190, 280, 64},
       [&] { return shown(game, "MAINMENU.PANELS[1]"); }},
      {"MoreGames", {1, 1, 1, 1, -24, -24, 200, 52}, [&] { return urls() == 1; }},
      {"RateUs", {1, 1, 1, 1, -240, -24, 200, 52}, [&] { return urls() == 2; }},
      {"HowToPlay", {1, 1, 1, 1, -456, -24, 200, 52}, [&] { return urls() == 3; }},
  };
  for (const auto& b : kButtons) {
    const auto [x, y] = window.tapAt({kMenuPanel, b.rect});
    EXPECT_EQ(game.tap(x, y), std::string("Canvas/MainPanel/") + b.name) << window.size();
    EXPECT_TRUE(b.reached()) << b.name << " at " << window.size();
    // Back to the main panel with the back key, where a panel opened.
    if (!shown(game, "MAINMENU.PANELS[0]")) {
      ASSERT_TRUE(game.typeKey("Escape"));
      ASSERT_TRUE(shown(game, "MAINMENU.PANELS[0]")) << "back from " << b.name;
    }
  }
  // Empty space on the panel reaches nothing and changes nothing.
  const auto [ex, ey] = window.tapAt({kMenuPanel, {0.5, 0.5, 0.5, 0.5, -400, 0, 10, 10}});
  EXPECT_TRUE(game.tap(ex, ey).is_null());
  EXPECT_TRUE(shown(game, "MAINMENU.PANELS[0]"));
  EXPECT_EQ(urls(), 3u);

  // A locked level is dimmed and takes no tap; the open one leads on.
  ASSERT_TRUE(game.ok({{"op", "load"}, {"scene", "LevelSelection111"}}));
  const Placed levels{0.5, 0.5, 0.5, 0.5, 0, -20, 1200, 300};
  const auto [lx, ly] = window.tapAt({levels, {0.5, 0.5, 0.5, 0.5, -230, 10, 200, 260}});
  EXPECT_EQ(game.get("banner1.gameObject/Levels/Level2")["interactable"], false);
  EXPECT_TRUE(game.tap(lx, ly).is_null()) << "the locked level 2 at " << window.size();
  EXPECT_EQ(game.get("Scene.active")["name"], "LevelSelection111");
  const auto [ox, oy] = window.tapAt({levels, {0.5, 0.5, 0.5, 0.5, -460, 10, 200, 260}});
  EXPECT_EQ(game.tap(ox, oy), "Canvas/Levels/Level1");
  EXPECT_TRUE(game.waitForScene("SampleScene 3"));
  EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(AtEverySize, TapsReachTheirButtons,
                         ::testing::Values(Window{1280, 720}, Window{1920, 1080},
                                           Window{1024, 768}),
                         [](const auto& p) { return p.param.size(); });

// --- a whole delivery -------------------------------------------------------------------------

TEST(WindowPlay, ADeliveryFromTheTermsToTheMenuByTapsAndKeysOnly) {
  WindowSession game;
  acceptTheTerms(game);
  const Picture menu = game.screenshot("play-menu");
  EXPECT_GT(share(menu, 500, 350, 780, 410, green), 0.5) << "the play button";

  // The garage: browse to the pickup, buy it with coins given, pick it.
  EXPECT_EQ(game.tap(640, 380), "Canvas/MainPanel/Play");
  EXPECT_EQ(game.tap(819, 360), "Canvas/PlayPanel/Right");
  EXPECT_EQ(game.get("VehicleSelectionN._index"), 1);
  ASSERT_TRUE(game.ok({{"op", "prefs"}, {"set", "TotalCash"}, {"type", "int"}, {"value", 5000}}));
  EXPECT_EQ(game.tap(640, 656), "Canvas/PlayPanel/Buy");
  ASSERT_TRUE(waitFor(game, "MAINMENU.PANELS[7]/Select", true, 2));
  EXPECT_EQ(game.send({{"op", "prefs"}, {"get", "TotalCash"}, {"type", "int"}})["value"], 2000);
  EXPECT_TRUE(game.tap(640, 656).is_null()) << "the congratulations panel covers the garage";
  EXPECT_EQ(game.tap(640, 428), "Canvas/PlayPanel/Congratulations/Box/Ok");
  const Picture garage = game.screenshot("play-garage");
  // Left of the vehicle's details, between the arrows.
  EXPECT_GT(garage.count(
                200, 250, 780, 560,
                [](const Picture::Pixel& p) { return p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b; }),
            1000)
      << "the red pickup on the turntable";
  EXPECT_EQ(game.tap(640, 656), "Canvas/PlayPanel/Select");
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture ad = game.screenshot("play-interstitial");
  EXPECT_GT(share(ad, 300, 150, 980, 560, white), 0.6) << "the test creative over everything";
  EXPECT_LT(share(ad, 0, 0, 200, 720, white), 0.01) << "nothing of the menu shows around it";
  closeInterstitial(game);

  EXPECT_EQ(game.tap(440, 380), "Canvas/ModePanel/CargoMode");
  EXPECT_EQ(game.tap(640, 450), "Canvas/CargoModePanel/Start");
  ASSERT_TRUE(game.waitForScene("LevelSelection111"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  EXPECT_EQ(game.tap(180, 350), "Canvas/Levels/Level1");
  ASSERT_TRUE(game.waitForScene("SampleScene 3"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  closeInterstitial(game);

  // Level 1: skip the intro, start the engine, drive up the road on the keyboard.
  ASSERT_TRUE(waitFor(game, "Gameplay.Skip", true));
  EXPECT_EQ(game.tap(1150, 579), "HUD/Skip");
  EXPECT_EQ(game.tap(640, 645), "VehicleCanvas/EngineButton");
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 30}}));
  const std::string pickup = "Gameplay.players[1]";
  const json before = game.get(pickup)["position"];
  ASSERT_TRUE(game.ok({{"op", "key"}, {"key", "Up"}, {"down", true}}));
  ASSERT_TRUE(game.ok({{"op", "wait"}, {"seconds", 3}}));
  EXPECT_GT(game.get(pickup)["speed"].get<double>(), 10) << "km/h, on the accelerator";
  ASSERT_TRUE(game.ok({{"op", "key"}, {"key", "Up"}, {"down", false}}));
  const json after = game.get(pickup)["position"];
  EXPECT_GT(after[2].get<double>() - before[2].get<double>(), 8) << "north along the road";
  EXPECT_LT(std::abs(after[0].get<double>() - before[0].get<double>()), 1.5) << "and on it";
  const Picture driving = game.screenshot("play-driving");
  EXPECT_GT(share(driving, 1130, 530, 1230, 670, green), 0.5) << "the gas pedal";

  // Pause with the back key: the interstitial first, then the pause panel; back resumes.
  ASSERT_TRUE(game.typeKey("Escape"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  closeInterstitial(game);
  ASSERT_TRUE(waitFor(game, "Gameplay.panels[3]", true, 3));
  const Picture paused = game.screenshot("play-paused");
  EXPECT_GT(share(paused, 400, 420, 480, 560, panelGrey), 0.9) << "the pause panel's box";
  EXPECT_GT(paused.count(540, 160, 740, 220, gold), 100) << "its title";
  ASSERT_TRUE(game.typeKey("Escape"));
  EXPECT_FALSE(shown(game, "Gameplay.panels[3]")) << "resumed";

  // The rest of the way on the autopilot, to the completion panel; on to the next level.
  ASSERT_TRUE(game.ok({{"op", "autopilot"}, {"value", true}}));
  ASSERT_TRUE(waitFor(game, "Gameplay.panels[1]", true, 400));
  ASSERT_TRUE(game.ok({{"op", "autopilot"}, {"value", false}}));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  const Picture done = game.screenshot("play-delivered");
  EXPECT_GT(done.count(540, 170, 740, 230, gold), 100) << "DELIVERED!";
  EXPECT_EQ(game.tap(640, 381), "Panels/CompletePanel/Box/Next");
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  closeInterstitial(game);
  // Home from the next level's pause panel (a level played again has no intro).
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 60}}));
  EXPECT_EQ(game.get("LevelSelection.LevelNo"), 1) << "the second level";
  EXPECT_EQ(game.tap(242, 46), "VehicleCanvas/Pause");
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  closeInterstitial(game);
  ASSERT_TRUE(waitFor(game, "Gameplay.panels[3]", true, 3));
  EXPECT_EQ(game.tap(640, 521), "Panels/PausePanel/Box/Home");
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 1}}));
  closeInterstitial(game);
  ASSERT_TRUE(game.waitForScene("MAINMENU"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  EXPECT_GT(share(game.screenshot("play-home"), 500, 350, 780, 410, green), 0.5)
      << "the main menu again";
  EXPECT_EQ(game.finish(), 0);
}

// --- ads and consent ----------------------------------------------------------------------------

TEST(WindowAds, ARewardedUnlockWatchedToTheEndGrantsTheVehicleAndClosedEarlyNothing) {
  WindowSession game;
  acceptTheTerms(game);
  EXPECT_EQ(game.tap(640, 380), "Canvas/MainPanel/Play");
  EXPECT_EQ(game.tap(819, 360), "Canvas/PlayPanel/Right");
  const auto owned = [&] { return shown(game, "MAINMENU.PANELS[7]/Select"); };
  ASSERT_FALSE(owned());

  // A video is ready once the ad manager has loaded one.
  const json videoReady = {
      {"op", "wait"},
      {"seconds", 10},
      {"until", {{"ref", "AdsManager.videoAD"}, {"key", "canShow"}, {"value", true}}}};
  ASSERT_TRUE(test::contains(game.send(videoReady), {{"value", true}}));
  EXPECT_EQ(game.tap(950, 656), "Canvas/PlayPanel/WatchVideo");
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 2}}));
  ASSERT_EQ(fullScreenAd(game)["format"], "rewarded");
  ASSERT_TRUE(game.ok({{"op", "wait"}, {"seconds", 6}}));
  EXPECT_EQ(game.tap(kCloseX, kCloseY), "AdOverlay/Close") << "a rewarded ad closes at once";
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 30}}));
  EXPECT_TRUE(fullScreenAd(game).is_null());
  EXPECT_FALSE(owned()) << "closed before its end: no vehicle";

  ASSERT_TRUE(test::contains(game.send(videoReady), {{"value", true}}));
  EXPECT_EQ(game.tap(950, 656), "Canvas/PlayPanel/WatchVideo");
  ASSERT_TRUE(game.ok({{"op", "wait"}, {"seconds", 10.1}}));
  const Picture watched = game.screenshot("rewarded-watched");
  EXPECT_GT(share(watched, 300, 150, 980, 560, white), 0.6) << "the creative, to its end";
  EXPECT_EQ(game.tap(kCloseX, kCloseY), "AdOverlay/Close");
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 30}}));
  EXPECT_TRUE(owned()) << "watched to the end: the vehicle is the player's";
  EXPECT_EQ(game.finish(), 0);
}

TEST(WindowAds, TheConsentFormIsAModalThePlayerAnswers) {
  test::TempDir data;
  WindowSession game({"--consent", "obtained"}, "", data.path());
  ASSERT_TRUE(game.waitForScene("MAINMENU"));
  ASSERT_TRUE(game.ok({{"op", "step"}, {"frames", 10}}));
  const Picture form = game.screenshot("consent-form");
  EXPECT_GT(share(form, 300, 200, 980, 300, white), 0.5) << "the dialog over the menu";
  EXPECT_TRUE(game.tap(640, 524).is_null()) << "the terms under the dialog take no tap";
  EXPECT_TRUE(shown(game, "MAINMENU.PANELS[3]"));
  EXPECT_EQ(game.tap(820, 488), "ConsentForm/DoNotConsent");
  std::ifstream decision(data.path() / "consent-decision");
  std::string answer;
  decision >> answer;
  EXPECT_EQ(answer, "refused");
  EXPECT_EQ(game.tap(640, 524), "Canvas/AcceptancePanel/Box/Accept") << "the menu is the player's";
  EXPECT_EQ(game.finish(), 0);
}

}  // namespace
}  // namespace mh
