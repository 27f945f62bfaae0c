// The real gameplay scene against the slot table its generator filled it from: each numbered
// slot the game code addresses holds the object the code takes it for, each cut-scene's shot
// lasts as long as its script holds the vehicle, and only the muddy levels have mud.
#include "game/gameplay/scene_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/keyframe_animation.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/gameplay_world.h"
#include "game/gameplay/player.h"

namespace mh {
namespace {

using scene_slots::kLevels;
using test::GameplayWorld;

// The real scene, loaded: its level controller has been created.
class SceneSlots : public testing::Test {
 protected:
  static Gameplay& loaded(GameplayWorld& w) {
    w.load(0, 0);
    return w.gameplay();
  }
  GameplayWorld world{GameplayWorld::realScene()};
  Gameplay& g = loaded(world);
};

TEST_F(SceneSlots, TheArraysHaveTheTablesLengths) {
  EXPECT_EQ(g.cubes.size(), std::size_t{scene_slots::kCubeSlots});
  EXPECT_EQ(g.animations.size(), std::size_t{scene_slots::kAnimationSlots});
  EXPECT_EQ(g.pkpoint.size(), std::size_t{scene_slots::kPickupSlots});
  for (const auto& vehicle : g.players)
    EXPECT_EQ(vehicle->requireComponent<Player>().PARTICLS.size(),
              std::size_t{scene_slots::kSparkleSlots})
        << vehicle->path();
  EXPECT_EQ(std::size(kLevels), g.levels.size()) << "one row per level";
}

TEST_F(SceneSlots, EachSharedSlotHoldsWhatTheCodeTakesItFor) {
  const std::pair<const Handle<GameObject>*, const char*> slots[] = {
      {&g.cubes[scene_slots::kDepotSign], "World/NorthDepot/Sign"},
      {&g.cubes[scene_slots::kObjectiveHint], "HUD/InPlay/Objective"},
      {&g.animations[scene_slots::kIntro], "Level0/Intro"},
      {&g.animations[scene_slots::kWindmill], "World/Windmill"},
      {&g.animations[scene_slots::kBatCave], "Level0/Bats"},
      {&g.animations[scene_slots::kTractor], "World/Tractor"},
      {&g.animations[scene_slots::kDepotFlag], "World/DepotFlag"},
      {&g.wiperbutton[scene_slots::kWiperIdle], "VehicleCanvas/Wipers/WiperIdle"},
      {&g.wiperbutton[scene_slots::kWiperPrompt], "VehicleCanvas/Wipers/WiperPrompt"},
      {&g.wiperbutton[scene_slots::kWiperRunning], "VehicleCanvas/Wipers/WiperRunning"},
  };
  for (const auto& [slot, path] : slots) EXPECT_EQ((*slot)->path(), path);
}

TEST_F(SceneSlots, EachLevelsSlotsHoldThatLevelsObjects) {
  const char* const depots[] = {"World/NorthDepot", "World/SouthDepot"};
  for (int level = 0; level < static_cast<int>(std::size(kLevels)); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const scene_slots::Level& s = kLevels[level];
    const std::string root = "Level" + std::to_string(level) + "/";
    EXPECT_EQ(g.cubes[s.attachTrigger]->path(), root + "AttachTrigger");
    EXPECT_EQ(g.cubes[s.crossingTrigger]->path(), root + "CrossingTrigger");
    EXPECT_EQ(g.pkpoint[s.attachBeacon]->path(), root + "AttachBeacon");
    EXPECT_EQ(g.pkpoint[s.dropPoint]->path(), root + "ArrowsToDepot/DropPoint");
    EXPECT_EQ(g.animations[s.loading]->path(), root + "LoadingCutScene");
    EXPECT_EQ(g.animations[s.celebration]->path(), root + "Celebration");
    EXPECT_EQ(g.animations[s.crossing]->path(), root + "CrossingCutScene");
    EXPECT_EQ(g.endposition[s.bay]->path(), std::string(depots[s.bay]) + "/VehicleBay");
    EXPECT_EQ(g.TROLLYPOSITION[s.bay]->path(), std::string(depots[s.bay]) + "/TrolleyBay");
    for (const auto& vehicle : g.players) {
      const auto& sparkles = vehicle->requireComponent<Player>().PARTICLS[s.sparkles];
      EXPECT_EQ(sparkles->path(),
                vehicle->path() + "/DeliverySparkles/Sparkles" + std::to_string(s.sparkles));
    }
  }
}

TEST_F(SceneSlots, EachCutScenesShotLastsAsLongAsItsScriptHoldsTheVehicle) {
  for (int level = 0; level < static_cast<int>(std::size(kLevels)); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const scene_slots::Level& s = kLevels[level];
    auto shotSeconds = [](const Handle<GameObject>& cutScene) {
      GameObject* shot = cutScene->findChild("Shot");
      return shot ? double{shot->requireComponent<KeyframeAnimation>().duration()} : -1.0;
    };
    EXPECT_DOUBLE_EQ(shotSeconds(g.animations[s.loading]), s.loadingSeconds);
    EXPECT_DOUBLE_EQ(shotSeconds(g.animations[s.crossing]), s.crossingSeconds);
  }
}

TEST_F(SceneSlots, OnlyTheMuddyLevelsHaveMudAndTheSplash) {
  for (int level = 0; level < static_cast<int>(std::size(kLevels)); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GameObject& roadside = world.object("Level" + std::to_string(level) + "/Roadside");
    EXPECT_EQ(roadside.findChild("MudPatch") != nullptr, kLevels[level].muddy);
    EXPECT_EQ(roadside.findChild("Puddle") != nullptr, kLevels[level].muddy);
  }
}

}  // namespace
}  // namespace mh
