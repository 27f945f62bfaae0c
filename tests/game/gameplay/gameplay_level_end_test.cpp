// The level's end on the level fixture: completion with its saved level and frozen time,
// failure with its time from the first frame, the soft pause and its resume, and the three
// ways out of the scene.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/scenes.h"
#include "engine/services/prefs.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/gameplay_world.h"
#include "game/gameplay/timeeefail.h"
#include "game/gameplay/timer.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

using test::GameplayWorld;
using Strings = std::vector<std::string>;

bool on(const Handle<GameObject>& o) { return o->activeSelf(); }

float dragOf(const Handle<GameObject>& vehicle) {
  return vehicle->requireComponent<RigidBody>().drag();
}

// --- completion and failure ----------------------------------------------------------------------

TEST(LevelEnd, CompletionSavesTheLevelJustPlayedSwapsTheBannersAndFreezesTheTime) {
  GameplayWorld world;
  world.start(2, 0);
  world.runSeconds(1);  // the top-right banner has loaded
  Gameplay& g = world.gameplay();
  timer::instance->StartGB();  // the engine button
  world.runSeconds(5);
  const double t = world.now();

  g.Complete();
  timer::instance->CompleteGB();  // as the mission rules follow it
  EXPECT_EQ(prefs::getInt("level2"), 1);
  EXPECT_EQ(prefs::getInt("level1"), 0);
  EXPECT_EQ(prefs::getInt("level3"), 0);
  EXPECT_EQ(prefs::getInt(saved::kTotalCash), 0) << "completion grants no coins itself";
  EXPECT_TRUE(on(g.panels[Gameplay::kCompletionPanel]));
  EXPECT_FALSE(on(g.MUSIC[Gameplay::kPlayOnly]));
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0);
  EXPECT_EQ(world.bannerCalls(t), (Strings{"load medium_rectangle bottom_left", "hide top_right"}));
  Text& label = *timer::instance->timeText[0];
  EXPECT_EQ(label.text, "5.00s");

  world.runSeconds(4);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 1) << "the next frame's sync brings the sound back";
  timer::instance->CompleteGB();
  EXPECT_EQ(label.text, "5.00s") << "frozen";
}

TEST(LevelEnd, FailureShowsThePanelWithTheTimeSinceTheFirstFrame) {
  GameplayWorld world;
  world.start(1, 0);
  world.runFrames(719);  // 720 frames of 1/60 s, the first included
  Gameplay& g = world.gameplay();
  const double t = world.now();
  g.fail();
  TIMEEEFAIL::instance->Failgb();
  EXPECT_TRUE(on(g.panels[Gameplay::kFailurePanel]));
  EXPECT_EQ(TIMEEEFAIL::instance->timeText->text, "12.00s") << "no engine button was pressed";
  EXPECT_EQ(world.bannerCalls(t), (Strings{"hide top_right", "load medium_rectangle bottom_left"}));
}

// --- pause and resume ----------------------------------------------------------------------------

TEST(LevelPause, EngineOffAtOnceThenAfter1sThePausePanelAndDrag10OnEveryVehicle) {
  GameplayWorld world;
  world.start(1, 1);
  world.runSeconds(1);
  Gameplay& g = world.gameplay();
  timer::instance->StartGB();
  g.controols->setActive(true);
  auto& engine = g.players[1]->requireComponent<VehicleController>();
  const double t = world.now();

  g.Pause();
  EXPECT_FALSE(engine.engineRunning());
  EXPECT_TRUE(on(g.panels[Gameplay::kLoadingPanel]));
  EXPECT_FALSE(on(g.MUSIC[Gameplay::kPlayOnly]));
  EXPECT_FALSE(on(g.panels[Gameplay::kPausePanel]));
  EXPECT_EQ(world.bannerCalls(t), (Strings{"load medium_rectangle bottom_left", "hide top_right"}));

  while (!on(g.panels[Gameplay::kPausePanel]) && world.now() - t < 2) {
    world.runFrames(1);
  }
  EXPECT_NEAR(world.now() - t, 1, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(on(g.panels[Gameplay::kLoadingPanel]));
  EXPECT_FALSE(g.BG_SOUND->isPlaying());
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0);
  EXPECT_FALSE(on(g.controols));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(dragOf(g.players[i]), 10) << "vehicle " << i;
  }

  const float counted = timer::instance->timeTaken;
  world.runSeconds(2);
  EXPECT_NEAR(timer::instance->timeTaken - counted, 2, 1e-3) << "game time runs on in the pause";
  EXPECT_EQ(world.interstitialRequestsSince(t), 1);
}

TEST(LevelPause, ResumeBringsEverythingBackWithDrag0OnEveryVehicle) {
  GameplayWorld world;
  prefs::setInt(saved::kOnce1, 1);
  prefs::setFloat(saved::kVolume, 0.6f);
  prefs::setFloat(saved::kMusicVolume, 0.8f);
  world.start(1, 1);
  Gameplay& g = world.gameplay();
  g.players[0]->requireComponent<RigidBody>().setDrag(3);  // a drag of the scene's own
  g.Pause();
  world.runSeconds(1.5);
  const double t = world.now();

  g.Resume();
  EXPECT_TRUE(g.BG_SOUND->isPlaying());
  EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), 0.8f);
  EXPECT_TRUE(g.players[1]->requireComponent<VehicleController>().engineRunning());
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.6f);
  EXPECT_FALSE(on(g.panels[Gameplay::kPausePanel]));
  EXPECT_TRUE(on(g.controols));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(dragOf(g.players[i]), 0) << "vehicle " << i;
  }
  EXPECT_EQ(world.bannerCalls(t), (Strings{"show top_right", "hide bottom_left"}));
}

// --- ways out ------------------------------------------------------------------------------------

TEST(LevelLeaving, EachWayOutShowsTheLoadingPanelAndLoads2Point5sLater) {
  struct Case {
    const char* what;
    void (Gameplay::*press)();
    int level, levelAfter;
    const char* scene;  // the active scene afterwards
    Strings banners;    // from the press to the load
  };
  const Strings showThenHide = {"show bottom_left", "hide bottom_left"};
  const Case cases[] = {
      {"home", &Gameplay::Home, 1, 1, "MainMenu", {"hide bottom_left"}},
      {"restart", &Gameplay::Restartbus, 1, 1, "SampleScene 3", showThenHide},
      {"next on a middle level", &Gameplay::Next, 1, 2, "SampleScene 3", showThenHide},
      {"next on the last level", &Gameplay::Next, 2, 2, "MainMenu", {"show bottom_left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameplayWorld world;
    world.start(c.level, 2);
    Gameplay& g = world.gameplay();
    g.Complete();  // the completion panel's buttons lead out
    world.runSeconds(1);
    const double t = world.now();
    const Handle<GameObject> loading = g.panels[Gameplay::kLoadingPanel];

    (g.*c.press)();
    EXPECT_TRUE(loading->activeSelf());
    while (loading && world.now() - t < 3) {
      world.runFrames(1);
    }
    EXPECT_NEAR(world.now() - t, 2.5, 1.0 / 60 + 1e-6) << "the old scene went then";
    EXPECT_EQ(scenes::activeName(), c.scene);
    EXPECT_EQ(LevelSelection::LevelNo, c.levelAfter);
    EXPECT_EQ(VehicleSelectionN::_index, 2);
    EXPECT_EQ(world.bannerCalls(t), c.banners);
    EXPECT_EQ(world.interstitialRequestsSince(t), 1);
    if (std::string(c.scene) == "SampleScene 3") {
      Gameplay& fresh = world.gameplay();
      EXPECT_TRUE(on(fresh.levels[c.levelAfter]));
      EXPECT_TRUE(on(fresh.players[2])) << "the same vehicle";
      EXPECT_FALSE(on(fresh.panels[Gameplay::kLoadingPanel]));
    }
  }
}

TEST(LevelLeaving, TwoNextPressesInOneFrameMoveOnByOneLevel) {
  GameplayWorld world;
  world.start(0, 0);
  Gameplay& g = world.gameplay();
  g.Next();
  g.Next();
  world.runSeconds(3);
  EXPECT_EQ(LevelSelection::LevelNo, 1);
  EXPECT_EQ(scenes::activeName(), "SampleScene 3");
}

// --- the game's gameplay scene -------------------------------------------------------------------

TEST(RealLevelEnd, PauseAndResumeThroughTheButtonsBrakeAndReleaseEveryVehicle) {
  GameplayWorld world(GameplayWorld::realScene());
  world.start(1, 3);
  Gameplay& g = world.gameplay();
  ASSERT_TRUE(world.tap("VehicleCanvas/Pause"));
  EXPECT_FALSE(g.players[3]->requireComponent<VehicleController>().engineRunning());
  world.runSeconds(1.1);
  EXPECT_TRUE(on(g.panels[Gameplay::kPausePanel]));
  for (std::size_t i = 0; i < g.players.size(); ++i) {
    EXPECT_FLOAT_EQ(dragOf(g.players.items()[i]), 10) << "vehicle " << i;
  }

  ASSERT_TRUE(world.tap("Panels/PausePanel/Box/Resume"));
  EXPECT_FALSE(on(g.panels[Gameplay::kPausePanel]));
  EXPECT_TRUE(g.players[3]->requireComponent<VehicleController>().engineRunning());
  for (std::size_t i = 0; i < g.players.size(); ++i) {
    EXPECT_FLOAT_EQ(dragOf(g.players.items()[i]), 0) << "vehicle " << i;
  }
}

TEST(RealLevelEnd, CompletionPanelNextGoesToTheNextLevelAndAfterTheLastToTheMainMenu) {
  GameplayWorld world(GameplayWorld::realScene());
  world.start(3, 1);
  ASSERT_TRUE(timer::instance && TIMEEEFAIL::instance) << "both timers are live from the start";
  timer::instance->StartGB();
  world.runSeconds(2);
  world.gameplay().Complete();
  timer::instance->CompleteGB();
  EXPECT_EQ(prefs::getInt("level3"), 1);
  EXPECT_EQ(timer::instance->timeText[0]->text, "2.00s");
  ASSERT_TRUE(world.tap("Panels/CompletePanel/Box/Next"));
  world.runSeconds(2.6);
  ASSERT_EQ(scenes::activeName(), "SampleScene 3");
  EXPECT_EQ(LevelSelection::LevelNo, 4);
  EXPECT_TRUE(on(world.gameplay().levels[4]));
  EXPECT_TRUE(on(world.gameplay().players[1]));

  world.gameplay().Complete();
  EXPECT_EQ(prefs::getInt("level4"), 1);
  ASSERT_TRUE(world.tap("Panels/CompletePanel/Box/Next"));
  world.runSeconds(2.6);
  EXPECT_EQ(scenes::activeName(), "MainMenu");
  EXPECT_EQ(LevelSelection::LevelNo, 4);
}

TEST(RealLevelEnd, TheFailurePanelRestartsTheLevelAndThePausePanelGoesHome) {
  GameplayWorld world(GameplayWorld::realScene());
  world.start(2, 0);
  world.gameplay().fail();
  ASSERT_TRUE(world.tap("Panels/FailPanel/Box/Restart"));
  world.runSeconds(2.6);
  ASSERT_EQ(scenes::activeName(), "SampleScene 3");
  EXPECT_EQ(LevelSelection::LevelNo, 2);
  EXPECT_FALSE(on(world.gameplay().panels[Gameplay::kFailurePanel])) << "a fresh scene";

  world.gameplay().Pause();
  world.runSeconds(1.1);
  ASSERT_TRUE(world.tap("Panels/PausePanel/Box/Home"));
  world.runSeconds(2.6);
  EXPECT_EQ(scenes::activeName(), "MainMenu");
  EXPECT_EQ(world.ads().errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace mh
