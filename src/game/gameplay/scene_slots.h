#pragma once
// Written by tools/make-gameplay-scene from tools/gameplay_scene/slots.py: edit the
// table there and run the script, which fills the gameplay scene's slots from it too.
//
// The slots of the gameplay scene's arrays that the game code addresses by number, and
// what else the level scripts and the scene agree on: how long each cut-scene holds the
// vehicle, and which levels have mud. The numbers are the game's design.

namespace mh::scene_slots {

// --- `Gameplay::cubes` ---------------------------------------------------------------------------
inline constexpr int kCubeSlots = 12;     ///< slots in all
inline constexpr int kDepotSign = 1;      ///< the north depot's sign
inline constexpr int kObjectiveHint = 2;  ///< the objective hint, off at every attach point

// --- `Gameplay::animations` ----------------------------------------------------------------------
inline constexpr int kAnimationSlots = 20;  ///< slots in all
inline constexpr int kIntro = 0;            ///< level 0's intro
inline constexpr int kWindmill = 3;         ///< the windmill
inline constexpr int kBatCave = 4;          ///< the bats of level 0's cave
inline constexpr int kTractor = 6;          ///< the tractor in the farm field
inline constexpr int kDepotFlag = 12;       ///< the south depot's flag

// --- `Gameplay::pkpoint` -------------------------------------------------------------------------
inline constexpr int kPickupSlots = 10;  ///< slots in all

// --- `Gameplay::wiperbutton` ---------------------------------------------------------------------
inline constexpr int kWiperSlots = 3;    ///< slots in all
inline constexpr int kWiperIdle = 0;     ///< the wiper button at rest
inline constexpr int kWiperPrompt = 1;   ///< the windscreen button, once it is muddy
inline constexpr int kWiperRunning = 2;  ///< the wiper button during a run

// --- `Player::PARTICLS` --------------------------------------------------------------------------
inline constexpr int kSparkleSlots = 7;  ///< slots in all, on every vehicle

// --- each level's own ----------------------------------------------------------------------------
/// One level's slots, the times of its cut-scenes, its mud and where it delivers.
struct Level {
  int attachTrigger;       ///< `Gameplay::cubes`: the attach point's trigger volume
  int crossingTrigger;     ///< `Gameplay::cubes`: the roadside cut-scene's trigger volume
  int attachBeacon;        ///< `Gameplay::pkpoint`: the beacon over the waiting trolley
  int dropPoint;           ///< `Gameplay::pkpoint`: the destination's trigger volume
  int loading;             ///< `Gameplay::animations`: the attach point's cut-scene
  int celebration;         ///< `Gameplay::animations`: the destination's celebration
  int crossing;            ///< `Gameplay::animations`: the roadside cut-scene
  int sparkles;            ///< `Player::PARTICLS`: the vehicle's sparkles at the destination
  double loadingSeconds;   ///< s the attach point's cut-scene holds the vehicle
  double crossingSeconds;  ///< s the roadside cut-scene holds the vehicle
  bool muddy;              ///< mud on the road, and the puddle that splashes the windscreen
  int bay;                 ///< `Gameplay::endposition`, `TROLLYPOSITION`: where the delivery parks
};

/// By level, from 0; a row a level, as a table reads.
// clang-format off
inline constexpr Level kLevels[] = {
    // level 0
    {.attachTrigger = 0, .crossingTrigger = 5, .attachBeacon = 1, .dropPoint = 0, .loading = 1,
     .celebration = 2, .crossing = 7, .sparkles = 0, .loadingSeconds = 5, .crossingSeconds = 18,
     .muddy = true, .bay = 0},
    // level 1
    {.attachTrigger = 3, .crossingTrigger = 6, .attachBeacon = 2, .dropPoint = 3, .loading = 5,
     .celebration = 8, .crossing = 9, .sparkles = 1, .loadingSeconds = 8, .crossingSeconds = 10,
     .muddy = true, .bay = 1},
    // level 2
    {.attachTrigger = 4, .crossingTrigger = 9, .attachBeacon = 4, .dropPoint = 5, .loading = 10,
     .celebration = 11, .crossing = 16, .sparkles = 4, .loadingSeconds = 8, .crossingSeconds = 28,
     .muddy = false, .bay = 1},
    // level 3
    {.attachTrigger = 7, .crossingTrigger = 10, .attachBeacon = 6, .dropPoint = 7, .loading = 18,
     .celebration = 13, .crossing = 17, .sparkles = 5, .loadingSeconds = 5, .crossingSeconds = 20,
     .muddy = false, .bay = 0},
    // level 4
    {.attachTrigger = 8, .crossingTrigger = 11, .attachBeacon = 8, .dropPoint = 9, .loading = 14,
     .celebration = 15, .crossing = 19, .sparkles = 6, .loadingSeconds = 10, .crossingSeconds = 15,
     .muddy = false, .bay = 0},
};
// clang-format on

}  // namespace mh::scene_slots
