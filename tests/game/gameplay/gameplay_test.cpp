// The level controller on the level fixture: start set-up per level and vehicle, the level-0
// intro and its skip, first-run and stored volumes, the per-frame volume sync, the music
// buttons and slider, weather, and the checks of the scene data.
#include "game/gameplay/gameplay.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/chase_camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scenes.h"
#include "engine/services/prefs.h"
#include "game/gameplay/gameplay_world.h"
#include "game/gameplay/man.h"
#include "game/shell/saved_settings.h"

namespace mh {
namespace {

using test::GameplayWorld;

bool on(GameObject& o) { return o.activeSelf(); }

// --- start set-up --------------------------------------------------------------------------------

TEST(LevelStart, ActivatesThatLevelAndVehicleAndPlacesEverythingAtItsMarkers) {
  struct Case {
    int level, vehicle;
  };
  for (const Case c : {Case{1, 2}, Case{2, 0}, Case{0, 1}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", vehicle " + std::to_string(c.vehicle));
    GameplayWorld world;
    world.start(c.level, c.vehicle);
    Gameplay& g = world.gameplay();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(on(*g.levels[i]), i == c.level) << "level " << i;
      EXPECT_EQ(on(*g.players[i]), i == c.vehicle) << "vehicle " << i;
    }
    GameObject& vehicle = *g.players[c.vehicle];
    EXPECT_EQ(g.rcccamera->getComponent<ChaseCamera>()->target().get(),
              vehicle.getComponent<VehicleController>());
    const std::string level = "Level" + std::to_string(c.level);
    const std::pair<GameObject*, std::string> placed[] = {
        {&vehicle, level + "/Start"},
        {g.TROLLY.get(), level + "/TrolleyStart"},
        {g.CRACTER.get(), level + "/CharacterStart"}};
    for (const auto& [object, marker] : placed) {
      const GameObject& m = world.object(marker);
      test::expectNear(object->position(), m.position(), marker.c_str());
      test::expectSameRotation(object->rotation(), m.rotation(), marker.c_str());
    }
  }
}

TEST(LevelStart, BecomesTheInstanceAndCopiesTheEnvironmentIntoTheSceneAtItsPlace) {
  GameplayWorld world;
  world.load(1, 0);
  Gameplay& g = world.gameplay();
  EXPECT_EQ(Gameplay::instance.get(), &g) << "set on creation, before the first frame";
  const GameObject& original = *g.envirenoment;
  GameObject* copy = nullptr;
  for (const auto& root : world.ads().engine().roots()) {
    if (root->name() == original.name()) {
      copy = root.get();
    }
  }
  ASSERT_NE(copy, nullptr) << "the copy is a root of the scene";
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->childCount(), original.childCount());
  test::expectNear(copy->position(), original.position(), "copy");
  test::expectSameRotation(copy->rotation(), original.rotation(), "copy");
}

TEST(LevelStart, AppliesDayWeatherAndSwapsTheBannersForTheTopRightOne) {
  GameplayWorld world;
  world.start(2, 0);
  Gameplay& g = world.gameplay();
  for (int w = 0; w < 3; ++w) {
    EXPECT_EQ(on(*g.DirectionalLight[w]), w == Gameplay::kDay);
    EXPECT_EQ(on(*g.CarPart2[w]), w == Gameplay::kDay);
  }
  EXPECT_EQ(render::skyMaterial().get(), g.sky[Gameplay::kDay].get());
  EXPECT_FALSE(g.RAINSOUND->isPlaying()) << "the scene starts it; day pauses it";
  EXPECT_EQ(world.bannerCalls(0), std::vector<std::string>{"load standard top_right"});
}

TEST(LevelStart, Level1ShowsThePlayInterfaceAtOnceAndLaterLevelsKeepTheSceneState) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    GameplayWorld world;
    world.load(level, 0);
    Gameplay& g = world.gameplay();
    g.Skip->setActive(true);  // the fixture's Skip and ui start the other way round
    g.ui->setActive(false);
    world.runFirstFrame();
    EXPECT_EQ(on(*g.Skip), level != 1);
    EXPECT_EQ(on(*g.ui), level == 1);
    world.runSeconds(7);
    EXPECT_EQ(on(*g.Skip), level != 1) << "no intro runs on this level";
  }
}

// --- the level-0 intro ---------------------------------------------------------------------------

void expectIntroShowing(Gameplay& g, GameObject& canvas) {
  EXPECT_FALSE(on(*g.ui));
  EXPECT_FALSE(on(*g.MUSIC[Gameplay::kIntroHidden]));
  EXPECT_FALSE(on(canvas));
  EXPECT_FALSE(on(*g.controols));
  EXPECT_TRUE(on(*g.animations[Gameplay::kIntroAnimation]));
}

void expectIntroOver(Gameplay& g, GameObject& canvas) {
  EXPECT_FALSE(on(*g.animations[Gameplay::kIntroAnimation]));
  EXPECT_TRUE(on(*g.ui));
  EXPECT_FALSE(on(*g.panels[Gameplay::kIntroPanel]));
  EXPECT_TRUE(on(*g.shashky[0]));
  EXPECT_FALSE(on(*g.Skip));
  EXPECT_TRUE(on(*g.MUSIC[Gameplay::kIntroHidden]));
  EXPECT_TRUE(on(*g.chrcontroller));
  EXPECT_TRUE(on(canvas));
  EXPECT_FALSE(on(*g.controols)) << "the engine button shows the driving controls";
}

TEST(LevelIntro, TheSkipButtonShowsAfter6sAndTheIntroEndsItselfAt33s) {
  GameplayWorld world;
  world.start(0, 0);
  Gameplay& g = world.gameplay();
  GameObject& canvas = *Man::instance->canves;
  const double t0 = world.now();
  expectIntroShowing(g, canvas);
  EXPECT_FALSE(on(*g.Skip));

  world.runSeconds(6 - 2.0 / 60);
  EXPECT_FALSE(on(*g.Skip)) << "at " << world.now() - t0;
  world.runFrames(3);
  EXPECT_TRUE(on(*g.Skip)) << "at " << world.now() - t0;
  expectIntroShowing(g, canvas);

  g.RAINSOUND->play();  // day weather comes again with the end of the intro
  world.runSeconds(33 - (world.now() - t0) - 2.0 / 60);
  EXPECT_TRUE(on(*g.animations[Gameplay::kIntroAnimation])) << "at " << world.now() - t0;
  world.runFrames(3);
  expectIntroOver(g, canvas);
  EXPECT_FALSE(g.RAINSOUND->isPlaying());
}

TEST(LevelIntro, AnEarlySkipEndsItAtOnceAndTheAutoSkipNeverComes) {
  GameplayWorld world;
  world.start(0, 0);
  Gameplay& g = world.gameplay();
  world.runSeconds(10);
  ASSERT_TRUE(world.tap("Canvas/Skip"));
  expectIntroOver(g, *Man::instance->canves);

  g.shashky[0]->setActive(false);  // an auto-skip would switch it on again
  world.runSeconds(30);
  EXPECT_FALSE(on(*g.shashky[0]));
}

// The pause button works during the intro; the intro's end must not cut a pause or a way out
// short, or the loading panel would stay up for good.
TEST(LevelIntro, ItsEndLeavesAPauseOrAWayOutThatIsUnderWayToFinish) {
  {
    SCOPED_TRACE("a pause across the intro's own end");
    GameplayWorld world;
    world.start(0, 0);
    Gameplay& g = world.gameplay();
    world.runSeconds(32.5);
    g.Pause();
    world.runSeconds(1.5);
    EXPECT_TRUE(on(*g.shashky[0])) << "the intro is over";
    EXPECT_FALSE(on(*g.panels[Gameplay::kLoadingPanel]));
    EXPECT_TRUE(on(*g.panels[Gameplay::kPausePanel]));
  }
  {
    SCOPED_TRACE("home, then the skip button");
    GameplayWorld world;
    world.start(0, 0);
    Gameplay& g = world.gameplay();
    world.runSeconds(10);
    g.Home();
    world.runSeconds(1);
    ASSERT_TRUE(world.tap("Canvas/Skip"));
    world.runSeconds(2);
    EXPECT_EQ(scenes::activeName(), "MainMenu");
  }
}

// --- volumes -------------------------------------------------------------------------------------

TEST(LevelVolumes, TheFirstRunSetsBothVolumesTo1AndLaterRunsLeaveTheStoredOnes) {
  struct Case {
    const char* what;
    int once;             // stored "Once1" before the level starts; -1: never written
    float volume, music;  // stored before
    float wantVolume, wantMusic;
  };
  const Case cases[] = {
      {"fresh install", -1, 0, 0, 1, 1},
      {"set-up done, both muted", 1, 0, 0, 0, 0},
      {"set-up done", 1, 0.4f, 0.7f, 0.4f, 0.7f},
      {"flag other than 1", 2, 0, 0.2f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameplayWorld world;
    if (c.once >= 0) {
      prefs::setInt(saved::kOnce1, c.once);
      prefs::setFloat(saved::kVolume, c.volume);
      prefs::setFloat(saved::kMusicVolume, c.music);
    }
    world.start(1, 0);
    world.runFrames(1);
    Gameplay& g = world.gameplay();
    EXPECT_EQ(prefs::getInt(saved::kOnce1), 1);
    EXPECT_FLOAT_EQ(prefs::getFloat(saved::kVolume), c.wantVolume);
    EXPECT_FLOAT_EQ(prefs::getFloat(saved::kMusicVolume), c.wantMusic);
    EXPECT_FLOAT_EQ(g.soundSlider->value(), c.wantVolume);
    EXPECT_FLOAT_EQ(g.musicslider->value(), c.wantMusic);
    EXPECT_FLOAT_EQ(audio::listenerVolume(), c.wantVolume);
    EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), c.wantMusic) << "through the music slider's handler";
  }
}

TEST(LevelVolumes, TheStoreIsTheMasterEveryFrame) {
  GameplayWorld world;
  prefs::setInt(saved::kOnce1, 1);
  prefs::setFloat(saved::kVolume, 0.7f);
  prefs::setFloat(saved::kMusicVolume, 0.7f);
  world.start(1, 0);
  Gameplay& g = world.gameplay();

  audio::setListenerVolume(0);  // as completion and the pause do
  world.runFrames(1);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.7f) << "a 0 lasts until the next frame";

  prefs::setFloat(saved::kVolume, 0.3f);
  prefs::setFloat(saved::kMusicVolume, 0.2f);
  world.runFrames(1);
  EXPECT_FLOAT_EQ(g.soundSlider->value(), 0.3f);
  EXPECT_FLOAT_EQ(g.musicslider->value(), 0.2f);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.3f);
  EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), 0.2f);

  g.soundSlider->setValue(0.9f);  // a drag
  EXPECT_FLOAT_EQ(prefs::getFloat(saved::kVolume), 0.9f);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.9f) << "at once";
  world.runFrames(1);
  EXPECT_FLOAT_EQ(g.soundSlider->value(), 0.9f) << "the drag was stored, so it stays";
}

TEST(LevelMusic, TheOffAndOnButtonsMoveTheSliderTheStoreAndTheMusicTogether) {
  GameplayWorld world;
  world.start(1, 0);
  Gameplay& g = world.gameplay();
  GameObject& indicator = *g.MUSIC[Gameplay::kMusicOffIndicator];

  g.Bgsound();
  EXPECT_FLOAT_EQ(prefs::getFloat(saved::kMusicVolume), 0);
  EXPECT_FLOAT_EQ(g.musicslider->value(), 0);
  EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), 0);
  EXPECT_TRUE(on(indicator));
  world.runFrames(2);
  EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), 0) << "the stored 0 holds";

  g.ONbgsound();
  EXPECT_FLOAT_EQ(prefs::getFloat(saved::kMusicVolume), 1);
  EXPECT_FLOAT_EQ(g.musicslider->value(), 1);
  EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), 1);
  EXPECT_FALSE(on(indicator));
}

TEST(LevelMusic, TheSliderShowsTheOffIndicatorExactlyAt0) {
  GameplayWorld world;
  world.start(1, 0);
  Gameplay& g = world.gameplay();
  for (float value : {0.0f, 0.01f, 0.5f, 0.0f, 1.0f}) {
    SCOPED_TRACE(value);
    g.musicslider->setValue(value);
    EXPECT_FLOAT_EQ(prefs::getFloat(saved::kMusicVolume), value);
    EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), value);
    EXPECT_EQ(on(*g.MUSIC[Gameplay::kMusicOffIndicator]), value == 0);
  }
}

// --- weather -------------------------------------------------------------------------------------

void expectWeather(Gameplay& g, int w) {
  for (auto* array : {&g.DirectionalLight, &g.CarPart, &g.CarPart1, &g.CarPart2, &g.Manpart}) {
    for (std::size_t i = 0; i < array->size(); ++i) {
      EXPECT_EQ(on(*array->items()[i]), static_cast<int>(i) == w)
          << (*array)[static_cast<long long>(i)]->path();
    }
  }
  EXPECT_EQ(render::skyMaterial().get(), g.sky[w].get());
  EXPECT_EQ(g.RAINSOUND->isPlaying(), w == Gameplay::kRain);
}

TEST(LevelWeather, StormThenDayLeavesOnlyTheDayObjectsAndAsksForOneInterstitial) {
  GameplayWorld world;
  world.start(1, 0);
  Gameplay& g = world.gameplay();
  const double t = world.now();
  g.Andhi();
  expectWeather(g, Gameplay::kStorm);
  g.day();
  expectWeather(g, Gameplay::kDay);
  EXPECT_EQ(world.interstitialRequestsSince(t), 1) << "the storm's; day asks for none";
}

TEST(LevelWeather, RainTwiceAsksForTwoInterstitialsAndEndsAsAfterOnePress) {
  GameplayWorld world;
  world.start(1, 0);
  Gameplay& g = world.gameplay();
  const double t = world.now();
  g.rain();
  g.rain();
  expectWeather(g, Gameplay::kRain);
  EXPECT_EQ(world.interstitialRequestsSince(t), 2);
}

TEST(LevelWeather, EveryEntryOfALongerArrayGoesOffAndOnlyTheSlotComesBack) {
  GameplayWorld world;
  world.start(1, 0);
  Gameplay& g = world.gameplay();
  ASSERT_EQ(g.DirectionalLight.size(), 4u) << "the fixture's extra light";
  for (int w : {Gameplay::kRain, Gameplay::kStorm}) {
    g.DirectionalLight[3]->setActive(true);
    w == Gameplay::kRain ? g.rain() : g.Andhi();
    expectWeather(g, w);
  }
}

// --- the game's gameplay scene -------------------------------------------------------------------

TEST(RealLevelScene, EveryLevelStartsWithItsLevelVehicleAndMarkers) {
  for (const auto& [level, vehicle] : {std::pair{1, 4}, std::pair{2, 1}, std::pair{4, 0}}) {
    SCOPED_TRACE("level " + std::to_string(level) + ", vehicle " + std::to_string(vehicle));
    GameplayWorld world(GameplayWorld::realScene());
    world.load(level, vehicle);
    Gameplay& g = world.gameplay();
    const bool skipInScene = on(*g.Skip), uiInScene = on(*g.ui);
    world.runFirstFrame();
    for (int i = 0; i < static_cast<int>(g.levels.size()); ++i) {
      EXPECT_EQ(on(*g.levels[i]), i == level) << "level " << i;
    }
    EXPECT_TRUE(on(*g.players[vehicle]));
    EXPECT_EQ(g.rcccamera->requireComponent<ChaseCamera>().target().get(),
              g.players[vehicle]->getComponent<VehicleController>());
    test::expectNear(g.players[vehicle]->position(), g.startposition[level]->position(), "vehicle");
    test::expectNear(g.TROLLY->position(), g.trollystart[level]->position(), "trolley");
    test::expectNear(g.CRACTER->position(), g.MENSTPO[level]->position(), "character");
    EXPECT_EQ(on(*g.Skip), level == 1 ? false : skipInScene);
    EXPECT_EQ(on(*g.ui), level == 1 ? true : uiInScene);
    EXPECT_EQ(render::skyMaterial().get(), g.sky[Gameplay::kDay].get());
  }
}

TEST(RealLevelScene, Level0SkipButtonShowsAt6sAndATapEndsTheIntro) {
  GameplayWorld world(GameplayWorld::realScene());
  world.start(0, 0);
  Gameplay& g = world.gameplay();
  EXPECT_FALSE(on(*g.ui));
  EXPECT_FALSE(world.tap("HUD/Skip")) << "hidden for the first 6 s";
  world.runSeconds(6);
  ASSERT_TRUE(world.tap("HUD/Skip"));
  expectIntroOver(g, *Man::instance->canves);
  world.runSeconds(30);
  EXPECT_EQ(world.ads().errors(), std::vector<std::string>{});
}

TEST(RealLevelScene, TheWeatherAndMusicButtonsAndThePauseSlidersReachTheController) {
  GameplayWorld world(GameplayWorld::realScene());
  world.start(1, 0);
  Gameplay& g = world.gameplay();
  const double t = world.now();
  ASSERT_TRUE(world.tap("HUD/InPlay/Weather/Storm"));
  expectWeather(g, Gameplay::kStorm);
  ASSERT_TRUE(world.tap("HUD/InPlay/Weather/Rain"));
  expectWeather(g, Gameplay::kRain);
  ASSERT_TRUE(world.tap("HUD/InPlay/Weather/Day"));
  expectWeather(g, Gameplay::kDay);
  EXPECT_EQ(world.interstitialRequestsSince(t), 2);

  ASSERT_TRUE(world.tap("HUD/InPlay/Music/MusicOff"));
  EXPECT_FLOAT_EQ(prefs::getFloat(saved::kMusicVolume), 0);
  EXPECT_TRUE(on(*g.MUSIC[Gameplay::kMusicOffIndicator]));
  ASSERT_TRUE(world.tap("HUD/InPlay/Music/MusicOn"));
  EXPECT_FLOAT_EQ(prefs::getFloat(saved::kMusicVolume), 1);
  EXPECT_FALSE(on(*g.MUSIC[Gameplay::kMusicOffIndicator]));

  g.soundSlider->setValue(0.25f);
  g.musicslider->setValue(0.5f);
  world.runFrames(2);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.25f);
  EXPECT_FLOAT_EQ(g.BG_SOUND->volume(), 0.5f);
}

// --- scene data ----------------------------------------------------------------------------------

TEST(LevelScene, DataTheLevelCannotRunOnIsRejectedWhenTheSceneLoads) {
  struct Case {
    const char* what;
    void (*edit)(nlohmann::json& gameplay);
    const char* message;
  };
  const Case cases[] = {
      {"a vehicle slot holding an object without a body",
       [](nlohmann::json& g) { g["players"][1] = "Trolley"; },
       "players: entry 1: object Trolley has no RigidBody component"},
      {"a level without its start marker", [](nlohmann::json& g) { g["startposition"].erase(2); },
       "startposition: expected one entry per level (3), found 2"},
      {"a weather object missing", [](nlohmann::json& g) { g["CarPart1"][2] = nullptr; },
       "CarPart1: entry 2 is empty"},
      {"a sky missing", [](nlohmann::json& g) { g["sky"][1] = nullptr; },
       "sky: slot 1 is used and is empty"},
      {"the loading panel missing", [](nlohmann::json& g) { g["panels"][5] = nullptr; },
       "panels: slot 5 is used and is empty"},
      {"a chase camera without its camera", [](nlohmann::json& g) { g["rcccamera"] = "Trolley"; },
       "rcccamera: object Trolley has no ChaseCamera component"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json scene = GameplayWorld::levelFixture();
    for (auto& object : scene["objects"]) {
      if (object["name"] == "Controller") {
        c.edit(object["components"][0]);
      }
    }
    GameplayWorld world(scene);
    world.load(1, 0);
    EXPECT_FALSE(Gameplay::instance) << "the scene did not replace the current one";
    EXPECT_TRUE(world.ads().loggedError(c.message)) << c.message;
  }
}

TEST(LevelScene, TheFixtureLoadsAndPlaysWithoutAnyError) {
  GameplayWorld world;
  world.start(0, 2);
  world.runSeconds(40);
  EXPECT_EQ(world.ads().errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace mh
