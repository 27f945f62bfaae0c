// Player: the scripts of levels 0 to 4 for the attach point ("enter"), the destination
// ("pick") and the route's cut-scene ("BIRDS"). Steps are written in the order of their
// calls; everything between two waits happens in the same frame.
#include <iterator>

#include "game/gameplay/gameplay.h"
#include "game/gameplay/player.h"
#include "game/gameplay/scene_slots.h"

namespace mh {
namespace {

using scene_slots::kLevels;
using scene_slots::kObjectiveHint;

constexpr double kDeliveryWait = 4;  // s from parking at the destination to the completion
constexpr int kNone = -1;            // a `cubes` slot a cut-scene leaves alone

static_assert(std::size(kLevels) == Player::kScriptedLevels, "one row of slots per script");

}  // namespace

// --- attach point ----------------------------------------------------------------------------
// The vehicle is halted and parked at the level's attach marker, the guide arrows switch from
// the attach point to the destination, a cut-scene plays while the driving view is hidden, the
// trolley starts to be simulated and the cargo shows; then the vehicle is released.

Sequence Player::attachPointScript(int level) {
  switch (level) {
    case 0:
      return AttachLevel0();
    case 1:
      return AttachLevel1();
    case 2:
      return AttachLevel2();
    case 3:
      return AttachLevel3();
    default:
      return AttachLevel4();
  }
}

// Only level 0 hides the driving controls and parks the vehicle as a kinematic body; the
// chase camera stays on for the first 1.5 s and the vehicle's canvas throughout.
Sequence Player::AttachLevel0() {
  constexpr int level = 0;
  const auto& slots = kLevels[level];
  const auto g = directory();
  g->cubes[kObjectiveHint]->setActive(false);
  halt(kHaltDrag);
  g->pkpoint[slots.attachBeacon]->setActive(false);
  doorExit().setActive(false);
  g->controols->setActive(false);
  g->Arrows[level]->setActive(false);
  g->Arrows1[level]->setActive(true);
  g->saman[level]->setActive(true);
  co_await wait(1.5);

  g->rcccamera->setActive(false);
  g->animations[slots.loading]->setActive(true);
  setVehicleKinematic(true);
  placeVehicleAt(*g->attcheposition[level]);
  g->saman[level]->setActive(true);
  co_await wait(slots.loadingSeconds);

  g->animations[slots.loading]->setActive(false);
  setTrolleyKinematic(false);
  g->rcccamera->setActive(true);
  g->controols->setActive(true);
  doorExit().setActive(true);
  g->cubes[slots.attachTrigger]->setActive(false);
  setVehicleKinematic(false);
  release();
}

Sequence Player::AttachLevel1() {
  constexpr int level = 1;
  const auto& slots = kLevels[level];
  const auto g = directory();
  halt(kLevel1AttachDrag);
  g->pkpoint[slots.attachBeacon]->setActive(false);
  g->cubes[kObjectiveHint]->setActive(false);
  g->saman[level]->setActive(true);
  hideDrivingView();
  doorExit().setActive(false);
  g->Arrows[level]->setActive(false);
  g->Arrows1[level]->setActive(true);
  g->animations[slots.loading]->setActive(true);
  placeVehicleAt(*g->attcheposition[level]);
  setTrolleyKinematic(false);
  g->cubes[slots.attachTrigger]->setActive(false);
  co_await wait(slots.loadingSeconds);

  g->rcccamera->setActive(true);
  g->animations[slots.loading]->setActive(false);
  doorExit().setActive(true);
  g->rcccanves->setActive(true);
  release();
}

Sequence Player::AttachLevel2() {
  constexpr int level = 2;
  const auto& slots = kLevels[level];
  const auto g = directory();
  halt(kHaltDrag);
  g->cubes[kObjectiveHint]->setActive(false);
  g->pkpoint[slots.attachBeacon]->setActive(false);
  hideDrivingView();
  g->animations[slots.loading]->setActive(true);
  g->Arrows[level]->setActive(false);
  g->Arrows1[level]->setActive(true);
  placeVehicleAt(*g->attcheposition[level]);
  setTrolleyKinematic(false);
  g->cubes[slots.attachTrigger]->setActive(false);
  g->saman[level]->setActive(true);
  co_await wait(slots.loadingSeconds);

  doorExit().setActive(true);
  g->rcccanves->setActive(true);
  g->rcccamera->setActive(true);
  restartEngine();
  g->animations[slots.loading]->setActive(false);
  setReleaseDrag();
}

Sequence Player::AttachLevel3() {
  constexpr int level = 3;
  const auto& slots = kLevels[level];
  const auto g = directory();
  halt(kHaltDrag);
  g->cubes[kObjectiveHint]->setActive(false);
  g->pkpoint[slots.attachBeacon]->setActive(false);
  g->Arrows[level]->setActive(false);
  g->Arrows1[level]->setActive(true);
  hideDrivingView();
  g->animations[slots.loading]->setActive(true);
  placeVehicleAt(*g->attcheposition[level]);
  setTrolleyKinematic(false);
  g->cubes[slots.attachTrigger]->setActive(false);
  g->saman[level]->setActive(true);
  co_await wait(slots.loadingSeconds);

  g->animations[slots.loading]->setActive(false);
  showDrivingView();
  release();
}

// The one level that shows its cargo after the cut-scene rather than before it.
Sequence Player::AttachLevel4() {
  constexpr int level = 4;
  const auto& slots = kLevels[level];
  const auto g = directory();
  halt(kHaltDrag);
  g->cubes[kObjectiveHint]->setActive(false);
  hideDrivingView();
  g->animations[slots.loading]->setActive(true);
  g->pkpoint[slots.attachBeacon]->setActive(false);
  g->Arrows[level]->setActive(false);
  g->Arrows1[level]->setActive(true);
  placeVehicleAt(*g->attcheposition[level]);
  setTrolleyKinematic(false);
  co_await wait(slots.loadingSeconds);

  g->animations[slots.loading]->setActive(false);
  g->saman[level]->setActive(true);
  showDrivingView();
  release();
  g->cubes[slots.attachTrigger]->setActive(false);
}

// --- destination -----------------------------------------------------------------------------
// Vehicle and trolley are parked at their markers and made kinematic, the fanfare plays, the
// delivery particles and cut-scene show; 4 s later the level is completed. The vehicle is never
// released.

Sequence Player::Destination(int level) {
  deliver(level);
  co_await wait(kDeliveryWait);

  completeLevel(level);
  if (level == 0) directory()->animations[kLevels[level].celebration]->setActive(false);
}

// Every level takes the same steps with its own slots; level 2 plays its attach point's
// cut-scene again beside its celebration.
void Player::deliver(int level) {
  const auto g = directory();
  const auto& slots = kLevels[level];
  beginDelivery();
  if (level == 2) g->animations[slots.loading]->setActive(true);
  g->pkpoint[slots.dropPoint]->setActive(false);
  PARTICLS[slots.sparkles]->setActive(true);
  parkForDelivery(slots.bay);
  g->panels[Gameplay::kMissionPanel]->setActive(false);
  g->animations[slots.celebration]->setActive(true);
}

// The mission panel is switched on here and off again within the same frame, so it is never
// seen; what its activation starts on its own objects still runs.
void Player::beginDelivery() {
  const auto g = directory();
  halt(kHaltDrag);
  levelOver_ = true;
  g->panels[Gameplay::kMissionPanel]->setActive(true);
  g->controols->setActive(false);
  doorExit().setActive(false);
}

void Player::parkForDelivery(int marker) {
  const auto g = directory();
  placeVehicleAt(*g->endposition[marker]);
  setVehicleKinematic(true);
  placeTrolleyAt(*g->TROLLYPOSITION[marker]);
  celebrate();
  setTrolleyKinematic(true);
}

// --- cut-scene on the route ------------------------------------------------------------------
// The vehicle stands still with the driving view hidden while a cut-scene object plays; then
// the object goes off, the view returns and the vehicle is released.

struct Player::CutScene {
  int triggerFirst = kNone;       // `cubes` slot off before the cut-scene starts
  int triggerBeforeHide = kNone;  // `cubes` slot off before the view is hidden
  int triggerAfterHide = kNone;   // `cubes` slot off after the view is hidden
};

void Player::cutSceneRule(GameObject&, int level) {
  // Levels 2 and 3 switch off the crossing trigger of the level before theirs as well.
  static constexpr CutScene kCutScenes[kScriptedLevels] = {
      {.triggerBeforeHide = kLevels[0].crossingTrigger},
      {.triggerAfterHide = kLevels[1].crossingTrigger},
      {.triggerFirst = kLevels[2].crossingTrigger, .triggerAfterHide = kLevels[1].crossingTrigger},
      {.triggerFirst = kLevels[2].crossingTrigger, .triggerAfterHide = kLevels[3].crossingTrigger},
      {.triggerAfterHide = kLevels[4].crossingTrigger},
  };
  startSequence(CutSceneScript(kCutScenes[level], level));
}

Sequence Player::CutSceneScript(CutScene scene, int level) {
  const auto& slots = kLevels[level];
  const auto g = directory();
  halt(kHaltDrag);
  if (scene.triggerFirst != kNone) g->cubes[scene.triggerFirst]->setActive(false);
  g->animations[slots.crossing]->setActive(true);
  if (scene.triggerBeforeHide != kNone) g->cubes[scene.triggerBeforeHide]->setActive(false);
  hideDrivingView();
  if (scene.triggerAfterHide != kNone) g->cubes[scene.triggerAfterHide]->setActive(false);
  co_await wait(slots.crossingSeconds);

  g->animations[slots.crossing]->setActive(false);
  showDrivingView();
  release();
}

}  // namespace mh
