// The character on foot: getting out and back in, the get-in button and the "Car" volume,
// the on-foot pause and its ways out, the volumes and the scene data it relies on; on a
// small level of two jeeps, and on the real gameplay scene, which must also load and drive
// for every level and vehicle.
#include "game/gameplay/man.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/services/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/gameplay_world.h"
#include "game/shell/level_selection.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

using nlohmann::json;

constexpr int kLevelWithoutIntro = 1;
const Vec3 kExitOffset{-2.2f, 0.3f, 0.4f};  // the small level's exit markers, vehicle space

// --- the small level -----------------------------------------------------------------------------

// A jeep at rest at the level's start, with its "Car" volume (5 m by 7 m) and its exit marker.
json jeep(int i) {
  const std::string n = std::to_string(i);
  json j = test::vehicleTemplates()["jeep"];
  j["name"] = "Jeep" + n;
  j["id"] = "jeep" + n;
  j["active"] = false;
  j["children"].push_back(json::parse(R"({"name": "CarVolume", "tag": "Car", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [5, 3, 7], "center": [0, 1.5, 0]}]})"));
  j["children"].push_back({{"name", "Exit"},
                           {"id", "exit" + n},
                           {"position", {kExitOffset.x, kExitOffset.y, kExitOffset.z}},
                           {"rotation", {0, 30, 0}}});
  j["children"].push_back({{"name", "Ring" + n}, {"id", "ring" + n}, {"active", false}});
  return j;
}

// One level (listed twice, so that level 1 has no intro) with two jeeps, the character and
// what the level controller and the character switch; every other slot of the controller
// points at one spare object.
json smallLevel() {
  json scene = json::parse(R"({
    "materials": [{"name": "Sky", "shader": "sky"}], "sky": "Sky",
    "objects": [
      {"name": "Controller", "components": [{"type": "Gameplay",
        "players": ["#jeep0", "#jeep1"], "levels": ["#level", "#level"],
        "panels": ["#missionPanel", "#spare", "#spare", "#spare", "#spare", "#spare"],
        "startposition": ["#start", "#start"], "trollystart": ["#trolleyStart", "#trolleyStart"],
        "MENSTPO": ["#characterStart", "#characterStart"],
        "MUSIC": ["#spare", "#spare", "#ambience"],
        "ui": "#spare", "rcccamera": "#chaseCamera", "rcccanves": "#vehicleCanvas",
        "controols": "#controls", "TROLLY": "#trolley", "CRACTER": "#character", "IMAGE": "#mud",
        "Skip": "#spare", "chrcontroller": "#character", "envirenoment": "#environment",
        "CLICKSOUND": "#click", "BG_SOUND": "#music", "RAINSOUND": "#rain",
        "sky": ["Sky", "Sky", "Sky"], "musicslider": "#levelMusic", "soundSlider": "#levelSound"}]},
      {"name": "Spare", "id": "spare", "active": false},
      {"name": "Level", "id": "level", "active": false, "children": [
        {"name": "Start", "id": "start", "position": [0, 0.25, 0]},
        {"name": "TrolleyStart", "id": "trolleyStart", "position": [0, 0, -30]},
        {"name": "CharacterStart", "id": "characterStart", "position": [-12, 0.3, 0]}]},
      {"name": "NotACar", "tag": "car", "position": [40, 0, 40], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 6], "center": [0, 1.5, 0]}]},
      {"name": "Character", "id": "character", "tag": "Man", "position": [-12, 0.3, 0],
       "components": [
        {"type": "CharacterController"},
        {"type": "Man",
         "partical": ["#ring0", "#ring1", "#foot0", "#foot1", "#foot2", "#foot3", "#foot4"],
         "panels": ["#footPause", "#footLoading"], "DoorEnter": "#getIn", "DoorExit": "#getOut",
         "ManMesh": "#body", "ManCamera": "#footCamera", "ManCanves": "#footCanvas",
         "canves": "#footHints", "CarExitPosition": ["#exit0", "#exit1"],
         "musicslider": "#footMusic", "soundSlider": "#footSound"}], "children": [
        {"name": "Body", "id": "body", "components": [
          {"type": "SkinnedMeshRenderer", "enabled": false, "mesh": "capsule"}]},
        {"name": "Foot0", "id": "foot0", "active": false},
        {"name": "Foot1", "id": "foot1", "active": false},
        {"name": "Foot2", "id": "foot2", "active": false},
        {"name": "Foot3", "id": "foot3", "active": false},
        {"name": "Foot4", "id": "foot4", "active": false}]},
      {"name": "ChaseCamera", "id": "chaseCamera", "components": [{"type": "ChaseCamera"}]},
      {"name": "FootCamera", "id": "footCamera", "active": false, "components": [
        {"type": "CharacterCamera", "target": "#character"}]},
      {"name": "VehicleCanvas", "id": "vehicleCanvas", "children": [
        {"name": "Mud", "id": "mud", "active": false},
        {"name": "GetOut", "id": "getOut", "components": [{"type": "Button", "onClick": [
          {"target": "#character", "component": "Man", "handler": "CarExit"}]}]},
        {"name": "Controls", "id": "controls", "active": false}]},
      {"name": "FootCanvas", "id": "footCanvas", "active": false, "children": [
        {"name": "GetIn", "id": "getIn", "active": false, "components": [
          {"type": "Button", "onClick": [
            {"target": "#character", "component": "Man", "handler": "CarEnter"}]}]}]},
      {"name": "FootHints", "id": "footHints", "active": false},
      {"name": "MissionPanel", "id": "missionPanel", "active": false},
      {"name": "FootPause", "id": "footPause", "active": false},
      {"name": "FootLoading", "id": "footLoading", "active": false},
      {"name": "FootSound", "id": "footSound", "components": [{"type": "Slider", "value": 1,
        "onValueChanged": [{"target": "#character", "component": "Man", "handler": "GameSound"}]}]},
      {"name": "FootMusic", "id": "footMusic", "components": [{"type": "Slider", "value": 1,
        "onValueChanged": [{"target": "#character", "component": "Man", "handler": "Gamemuisc"}]}]},
      {"name": "LevelSound", "id": "levelSound", "components": [{"type": "Slider", "value": 1,
        "onValueChanged": [
          {"target": "Controller", "component": "Gameplay", "handler": "GameSound"}]}]},
      {"name": "LevelMusic", "id": "levelMusic", "components": [{"type": "Slider", "value": 1,
        "onValueChanged": [
          {"target": "Controller", "component": "Gameplay", "handler": "Gamemuisc"}]}]},
      {"name": "Music", "id": "music", "components": [
        {"type": "AudioSource", "clip": "music", "loop": true, "playOnAwake": true}]},
      {"name": "Ambience", "id": "ambience"},
      {"name": "Click", "id": "click", "components": [{"type": "AudioSource", "clip": "click"}]},
      {"name": "Rain", "id": "rain", "components": [{"type": "AudioSource", "clip": "rain"}]},
      {"name": "Templates", "active": false, "children": [
        {"name": "Environment", "id": "environment"}]}
    ]})");
  json& gameplay = scene["objects"][0]["components"][0];
  const json spareSlots = json::parse(R"({
      "cubes": 12, "endposition": 2, "attcheposition": 5, "TROLLYPOSITION": 2, "animations": 20,
      "pkpoint": 10, "saman": 5, "Arrows": 5, "Arrows1": 5, "setbelt": 2, "INDICATUR": 4,
      "headlight": 8, "GEAR": 4, "XBUTTON": 3, "WiperOn": 2, "WiperOff": 2, "shashky": 1,
      "wiperbutton": 3, "DirectionalLight": 3, "CarPart": 3, "Manpart": 3, "CarPart1": 3,
      "CarPart2": 3})");
  for (const auto& [field, slots] : spareSlots.items())
    gameplay[field] = std::vector<std::string>(slots.get<std::size_t>(), "#spare");
  json trolley = test::vehicleTemplates()["trolley"];
  trolley["id"] = "trolley";
  for (json extra : {test::flatGround(), jeep(0), jeep(1), trolley})
    scene["objects"].push_back(extra);
  return scene;
}

// The menus' choice of level and vehicle outlives scenes; each test gives it back as it was.
class KeepsTheChoice {
 public:
  KeepsTheChoice() = default;
  KeepsTheChoice(const KeepsTheChoice&) = delete;
  KeepsTheChoice& operator=(const KeepsTheChoice&) = delete;
  ~KeepsTheChoice() {
    LevelSelection::LevelNo = level_;
    VehicleSelectionN::_index = vehicle_;
  }

 private:
  int level_ = LevelSelection::LevelNo;
  int vehicle_ = VehicleSelectionN::_index;
};

// --- reading the scene ---------------------------------------------------------------------------

Man& man() {
  if (!Man::instance) throw std::runtime_error("no character is live");
  return *Man::instance;
}

bool shown(const Handle<GameObject>& object) { return object->activeSelf(); }

/// Which view shows, as the character's objects and the level controller's cameras and
/// canvases say; "mixed" names the first object that disagrees.
std::string view() {
  Man& m = man();
  Gameplay& g = *Gameplay::instance;
  const bool onFoot = m.ManMesh->requireComponent<SkinnedMeshRenderer>().enabled();
  std::vector<std::pair<const char*, bool>> expectOnFoot = {{"ManCamera", shown(m.ManCamera)},
                                                            {"ManCanves", shown(m.ManCanves)},
                                                            {"canves", shown(m.canves)}};
  for (std::size_t i = 0; i < m.partical.size(); ++i)
    expectOnFoot.push_back({"partical", shown(m.partical[i])});
  const std::pair<const char*, bool> expectDriving[] = {{"rcccamera", shown(g.rcccamera)},
                                                        {"rcccanves", shown(g.rcccanves)},
                                                        {"DoorExit", shown(m.DoorExit)}};
  for (const auto& [name, on] : expectOnFoot)
    if (on != onFoot) return std::string("mixed at ") + name;
  for (const auto& [name, on] : expectDriving)
    if (on == onFoot) return std::string("mixed at ") + name;
  return onFoot ? "on foot" : "driving";
}

RigidBody& body(GameObject& vehicle) { return vehicle.requireComponent<RigidBody>(); }

void expectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class OnFoot : public ::testing::Test {
 protected:
  OnFoot() : world_(smallLevel()) {}

  void start(int vehicle) {
    world_.start(kLevelWithoutIntro, vehicle);
    ASSERT_EQ(world_.ads().errors(), std::vector<std::string>{});
    ASSERT_EQ(view(), "driving") << "the level starts in the vehicle";
  }
  GameObject& vehicle(int i) { return *world_.gameplay().players[i]; }
  GameObject& character() { return man().gameObject(); }
  void drive(int i, double seconds) {
    vehicle(i).requireComponent<VehicleController>().holdInputs({1, 0, 0});
    world_.runSeconds(seconds);
    vehicle(i).requireComponent<VehicleController>().releaseInputs();
  }

  KeepsTheChoice choice_;
  test::GameplayWorld world_;
};

// --- getting out and in --------------------------------------------------------------------------

TEST_F(OnFoot, GettingOutOfAMovingVehicleFreezesItWhereItIsAndShowsTheCharacterAtItsDoor) {
  start(1);
  drive(1, 1.5);
  ASSERT_GT(vehicle(1).requireComponent<VehicleController>().speed(), 5) << "the jeep is moving";
  world_.gameplay().IMAGE->setActive(true);
  const GameObject& marker = *man().CarExitPosition[1];

  man().CarExit();

  EXPECT_EQ(view(), "on foot");
  expectNear(character().position(), marker.position(), 1e-4f, "at vehicle 1's exit marker");
  test::expectSameRotation(character().rotation(), marker.rotation(), "with the marker's rotation");
  EXPECT_TRUE(body(vehicle(1)).isKinematic());
  EXPECT_FALSE(world_.gameplay().IMAGE->activeSelf()) << "the windscreen overlay goes";
  EXPECT_FALSE(world_.gameplay().panels[0]->activeSelf()) << "the mission panel only flickers";
  EXPECT_TRUE(vehicle(1).requireComponent<VehicleController>().engineRunning())
      << "the engine is not touched";
  EXPECT_FALSE(world_.gameplay().controols->activeSelf()) << "nor are the driving controls";

  const Vec3 frozen = vehicle(1).position();
  world_.runSeconds(1);
  expectNear(vehicle(1).position(), frozen, 1e-4f, "the vehicle stays where it was left");
}

TEST_F(OnFoot, GettingBackInDrivesOnFromWhereTheVehicleWasLeftAndLeavesTheCharacterStanding) {
  start(0);
  drive(0, 1);
  man().CarExit();
  world_.runSeconds(0.5);
  const Vec3 standing = character().position();
  const Vec3 parked = vehicle(0).position();

  man().CarEnter();

  EXPECT_EQ(view(), "driving");
  EXPECT_FALSE(body(vehicle(0)).isKinematic());
  EXPECT_TRUE(character().requireComponent<CharacterController>().isActiveAndEnabled())
      << "the character stays in play, only hidden";
  world_.runFrames(1);
  expectNear(vehicle(0).position(), parked, 0.05f, "it starts from where it stood");
  drive(0, 2);
  EXPECT_GT((vehicle(0).position() - parked).length(), 3) << "and drives on";
  expectNear(character().position(), standing, 0.05f, "the invisible character was not moved");
}

TEST_F(OnFoot, TheGetInButtonShowsExactlyWhileTheCharacterStandsInACarVolume) {
  start(0);
  GameObject& getIn = *man().DoorEnter;
  man().CarExit();
  world_.runFrames(1);
  EXPECT_TRUE(getIn.activeSelf()) << "the exit marker lies inside the vehicle's volume";

  struct Step {
    const char* what;
    std::function<void()> act;
    bool shows;
  };
  const Vec3 beside = character().position();
  const Step steps[] = {
      {"walked away",
       [&] {
         physics::teleport(character(), {-20, 0.3, 0}, {});
       },
       false},
      {"in a volume tagged \"car\"",
       [&] {
         physics::teleport(character(), {40, 0.3, 40}, {});
       },
       false},
      {"back at the door", [&] { physics::teleport(character(), beside, {}); }, true},
  };
  for (const Step& s : steps) {
    s.act();
    world_.runFrames(1);
    EXPECT_EQ(getIn.activeSelf(), s.shows) << s.what;
  }

  man().CarEnter();
  EXPECT_FALSE(getIn.activeSelf()) << "getting in hides it at once";
  world_.runFrames(1);
  EXPECT_TRUE(getIn.activeSelf()) << "the invisible character still stands in the volume";
  EXPECT_FALSE(getIn.activeInHierarchy()) << "but its canvas is off while driving";
  physics::teleport(vehicle(0), {0, 0.25, 60}, {});
  world_.runFrames(1);
  EXPECT_FALSE(getIn.activeSelf()) << "the vehicle has left the character behind";
}

// --- the on-foot pause and its ways out ----------------------------------------------------------

TEST_F(OnFoot, PauseShowsTheLoadingPanelForASecondThenThePausePanelWithTheMusicStopped) {
  start(0);
  man().CarExit();
  world_.runSeconds(1);  // the character settles on the ground
  GameObject& loading = *man().panels[1];
  GameObject& paused = *man().panels[0];
  AudioSource& music = *world_.gameplay().BG_SOUND;
  const Vec3 standing = character().position();
  const double pressed = world_.now();

  man().pause();
  EXPECT_TRUE(loading.activeSelf());
  ASSERT_TRUE(world_.ads().runUntil([&] { return paused.activeSelf(); }, 2));
  EXPECT_NEAR(world_.now() - pressed, 1.0, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(loading.activeSelf());
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(world_.gameplay().MUSIC[2]->activeSelf());
  EXPECT_EQ(audio::listenerVolume(), 0);
  world_.runFrames(1);
  EXPECT_EQ(audio::listenerVolume(), 1) << "the next per-frame sync restores the stored volume";
  EXPECT_EQ(view(), "on foot");
  EXPECT_TRUE(body(vehicle(0)).isKinematic());
  expectNear(character().position(), standing, 0.05f, "the character is left alone");

  man().RESUME();
  EXPECT_FALSE(paused.activeSelf());
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(OnFoot, RestartAndHomeShowTheLoadingPanelAndLeaveOneAndAHalfSecondsLater) {
  struct Case {
    const char* button;
    void (Man::*press)();
    const char* scene;
  };
  const Case cases[] = {{"restart", &Man::restart, "SampleScene 3"},
                        {"HOME", &Man::HOME, "MainMenu"}};
  for (const Case& c : cases) {
    start(1);
    const Handle<Man> before = Man::instance;
    (man().*c.press)();
    EXPECT_TRUE(man().panels[1]->activeSelf()) << c.button;
    world_.runSeconds(1.45);
    EXPECT_TRUE(before) << c.button << ": still in the level";
    world_.runSeconds(0.1);
    EXPECT_FALSE(before) << c.button << ": the level has gone";
    EXPECT_EQ(scenes::activeName(), c.scene) << c.button;
  }
  EXPECT_EQ(LevelSelection::LevelNo, kLevelWithoutIntro) << "a restart keeps the level";
  EXPECT_EQ(VehicleSelectionN::_index, 1) << "and the vehicle";
}

TEST(OnFootAds, TheMenuAsksForItsBannersAndInterstitialsOnTheWayInAndOut) {
  const KeepsTheChoice choice;
  struct Case {
    const char* what;
    std::function<void(test::GameplayWorld&)> before;  // run before the calls are counted
    void (Man::*press)();
    double seconds;  // then this long
    std::vector<std::string> banners;
    int interstitials;  // -1: not counted
  };
  const auto nothing = [](test::GameplayWorld&) {};
  const auto paused = [](test::GameplayWorld& w) {
    man().pause();
    w.runSeconds(1.1);
  };
  const Case cases[] = {
      {"pause",
       nothing,
       &Man::pause,
       1.1,
       {"hide top_right", "load medium_rectangle bottom_left"},
       1},
      {"resume", paused, &Man::RESUME, 0.1, {"hide bottom_left", "show top_right"}, -1},
      {"restart", nothing, &Man::restart, 0.1, {"load medium_rectangle bottom_left"}, 1},
      {"home",
       nothing,
       &Man::HOME,
       0.1,
       {"load medium_rectangle bottom_left", "hide bottom_left"},
       1},
  };
  for (const Case& c : cases) {
    test::GameplayWorld world(smallLevel());
    world.start(kLevelWithoutIntro, 0);
    man().CarExit();
    world.runSeconds(3);  // the level's own banner requests have settled
    c.before(world);
    const double since = world.now();
    (man().*c.press)();
    world.runSeconds(c.seconds);
    EXPECT_EQ(world.bannerCalls(since), c.banners) << c.what;
    if (c.interstitials >= 0) {
      EXPECT_EQ(world.interstitialRequestsSince(since), c.interstitials) << c.what;
    }
  }
}

// --- volumes -------------------------------------------------------------------------------------

TEST_F(OnFoot, TheSlidersStoreTheVolumesAndTheStoreSetsThemBackEveryFrame) {
  start(0);
  man().soundSlider->setValue(0.3f);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.3f);
  EXPECT_FLOAT_EQ(prefs::getFloat("Volume"), 0.3f);
  man().musicslider->setValue(0.4f);
  EXPECT_FLOAT_EQ(world_.gameplay().BG_SOUND->volume(), 0.4f);
  EXPECT_FLOAT_EQ(prefs::getFloat("musicVolume"), 0.4f);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.3f) << "the music slider leaves the sound alone";

  prefs::setFloat("Volume", 0.8f);
  prefs::setFloat("musicVolume", 0.6f);
  world_.runFrames(1);
  EXPECT_FLOAT_EQ(man().soundSlider->value(), 0.8f);
  EXPECT_FLOAT_EQ(man().musicslider->value(), 0.6f);
  EXPECT_FLOAT_EQ(audio::listenerVolume(), 0.8f);
  EXPECT_FLOAT_EQ(world_.gameplay().BG_SOUND->volume(), 0.6f);
}

// --- scene data ----------------------------------------------------------------------------------

TEST(OnFootSceneData, ACharacterTheCodeCannotWorkIsRejectedWhenTheSceneLoads) {
  const KeepsTheChoice choice;
  struct Case {
    const char* what;
    std::function<void(json& man)> spoil;
    const char* error;
  };
  const Case cases[] = {
      {"six on-foot objects", [](json& m) { m["partical"].erase(m["partical"].size() - 1); },
       "partical: expected at least 7 entries"},
      {"a body without its skinned renderer", [](json& m) { m["ManMesh"] = "#spare"; },
       "ManMesh: object Spare has no SkinnedMeshRenderer component"},
      {"an empty exit marker", [](json& m) { m["CarExitPosition"][1] = nullptr; },
       "CarExitPosition: entry 1 is empty"},
  };
  for (const Case& c : cases) {
    json scene = smallLevel();
    for (json& o : scene["objects"])
      if (o.value("name", "") == "Character") c.spoil(o["components"][1]);
    test::GameplayWorld world(scene);
    world.load(kLevelWithoutIntro, 0);
    EXPECT_FALSE(Man::instance) << c.what << ": the scene is refused";
    EXPECT_TRUE(world.ads().loggedError(c.error)) << c.what;
  }
}

TEST_F(OnFoot, AVehicleWithoutAnExitMarkerLeavesTheViewAsItWas) {
  start(1);
  man().CarExitPosition.items().pop_back();
  const Vec3 waiting = character().position();

  EXPECT_TRUE(man().DoorExit->requireComponent<Button>().click());

  EXPECT_TRUE(world_.ads().loggedError("CarExitPosition: slot 1 outside an array of 1"));
  EXPECT_EQ(view(), "driving");
  EXPECT_FALSE(body(vehicle(1)).isKinematic());
  expectNear(character().position(), waiting, 1e-4f, "the character was not moved");
}

// --- the real gameplay scene ---------------------------------------------------------------------

class RealGameplayScene : public ::testing::Test {
 protected:
  RealGameplayScene() : world_(test::GameplayWorld::realScene()) {}

  GameObject& at(const std::string& path) { return world_.object(path); }
  bool tap(const std::string& path) { return at(path).requireComponent<Button>().click(); }

  KeepsTheChoice choice_;
  test::GameplayWorld world_;
};

// The environment copied into the scene when it loads stands on this level's ground: every
// tree and rock has its foot at most half a metre into it, and none floats.
void expectSceneryOnTheGround(test::GameplayWorld& world, int level) {
  const auto& ground =
      world.gameplay().levels[level]->findChild("Ground")->requireComponent<TerrainCollider>();
  const GameObject* copy = nullptr;
  for (const auto& root : world.ads().engine().roots())
    if (root->name() == "Environment" && root->activeInHierarchy()) copy = root.get();
  ASSERT_NE(copy, nullptr) << "the environment is copied into the scene";
  ASSERT_GT(copy->childCount(), 50) << "trees and rocks";
  for (const auto& item : copy->children()) {
    const Vec3 foot = item->position();
    const float height = ground.heightAt(foot.x, foot.z);
    EXPECT_LE(foot.y, height + 0.05f) << item->name() << " on level " << level;
    EXPECT_GE(foot.y, height - 0.5f) << item->name() << " on level " << level;
  }
}

// Every user-interface object is placed on the screen.
void expectUiPlaced(test::GameplayWorld& world) {
  world.ads().engine().forEachObject([](GameObject& o) {
    const bool ui = o.getComponent<Text>() || o.getComponent<Image>() || o.getComponent<Button>() ||
                    o.getComponent<Slider>();
    if (ui) {
      EXPECT_TRUE(o.getComponent<RectTransform>()) << o.path();
    }
  });
}

TEST_F(RealGameplayScene, LoadsCleanlyAndSetsUpEveryLevelWithEveryVehicle) {
  for (int level = 0; level < 5; ++level) {
    for (int vehicle = 0; vehicle < 5; ++vehicle) {
      world_.start(level, vehicle);
      ASSERT_EQ(world_.ads().errors(), std::vector<std::string>{})
          << "level " << level << ", vehicle " << vehicle;
      Gameplay& g = world_.gameplay();
      for (int other = 0; other < 5; ++other)
        EXPECT_EQ(g.players[other]->activeSelf(), other == vehicle) << level << ", " << vehicle;
      EXPECT_TRUE(g.levels[level]->activeInHierarchy());
      if (vehicle == 0) expectSceneryOnTheGround(world_, level);
      if (level == 0 && vehicle == 0) expectUiPlaced(world_);
      ASSERT_TRUE(Man::instance);
      EXPECT_EQ(view(), "driving") << level << ", " << vehicle;
      world_.runSeconds(0.5);
      const GameObject& v = *g.players[vehicle];
      const Vec3 start = g.startposition[level]->position();
      EXPECT_NEAR(v.position().x, start.x, 0.2)
          << "standing at the start: " << level << ", " << vehicle;
      EXPECT_NEAR(v.position().z, start.z, 0.2) << level << ", " << vehicle;
      EXPECT_NEAR(v.position().y, 0, 0.3)
          << "on its wheels on the ground: " << level << ", " << vehicle;
      EXPECT_GT(v.up().y, 0.99) << level << ", " << vehicle;
    }
  }
}

TEST_F(RealGameplayScene, EveryVehicleDrivesAwayFromItsStart) {
  for (int vehicle = 0; vehicle < 5; ++vehicle) {
    const int level = vehicle;
    world_.start(level, vehicle);
    GameObject& v = *world_.gameplay().players[vehicle];
    const Vec3 from = v.position();
    v.requireComponent<VehicleController>().holdInputs({1, 0, 0});
    world_.runSeconds(6);
    const Vec3 moved = v.position() - from;
    const Vec3 forward = world_.gameplay().startposition[level]->forward();
    EXPECT_GT(moved.dot(forward), 10) << "vehicle " << vehicle << " on level " << level;
    EXPECT_GT(v.up().y, 0.95) << "vehicle " << vehicle << " stays upright";
    EXPECT_EQ(world_.ads().errors(), std::vector<std::string>{});
  }
}

TEST_F(RealGameplayScene, GettingOutOfVehicle2WalkingAndGettingBackIn) {
  world_.start(kLevelWithoutIntro, 2);
  GameObject& truck = *world_.gameplay().players[2];
  truck.requireComponent<VehicleController>().holdInputs({1, 0, 0});
  world_.runSeconds(3);
  truck.requireComponent<VehicleController>().releaseInputs();
  world_.gameplay().IMAGE->setActive(true);

  ASSERT_TRUE(tap("VehicleCanvas/GetOut"));
  EXPECT_EQ(view(), "on foot");
  expectNear(man().gameObject().position(), truck.findChild("ExitPoint")->position(), 1e-4f,
             "at the truck's exit marker");
  EXPECT_TRUE(body(truck).isKinematic());
  EXPECT_FALSE(world_.gameplay().IMAGE->activeSelf());
  const Vec3 parked = truck.position();
  world_.runFrames(1);
  EXPECT_TRUE(man().DoorEnter->activeInHierarchy()) << "the get-in button shows beside the truck";

  ASSERT_TRUE(tap("OnFootCanvas/Pause"));
  world_.runSeconds(1.05);
  EXPECT_TRUE(at("Panels/OnFootPausePanel").activeInHierarchy());
  ASSERT_TRUE(tap("Panels/OnFootPausePanel/Box/Resume"));
  EXPECT_FALSE(at("Panels/OnFootPausePanel").activeInHierarchy());

  man().gameObject().requireComponent<CharacterController>().holdMove(1, 0);
  world_.runSeconds(4);
  man().gameObject().requireComponent<CharacterController>().releaseMove();
  EXPECT_FALSE(man().DoorEnter->activeSelf()) << "walked out of the truck's volume";
  physics::teleport(man().gameObject(), truck.findChild("ExitPoint")->position(), {});
  world_.runFrames(1);
  ASSERT_TRUE(tap("OnFootCanvas/GetIn"));

  EXPECT_EQ(view(), "driving");
  EXPECT_FALSE(body(truck).isKinematic());
  expectNear(truck.position(), parked, 0.05f, "the truck waited where it was left");
  truck.requireComponent<VehicleController>().holdInputs({1, 0, 0});
  world_.runSeconds(4);
  EXPECT_GT((truck.position() - parked).length(), 8) << "and drives on";
  EXPECT_FALSE(man().DoorEnter->activeSelf()) << "leaving the character behind";
  EXPECT_EQ(world_.ads().errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace mh
