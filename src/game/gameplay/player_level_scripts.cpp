// Player: the scripts of levels 0 to 4 for the attach point ("enter"), the destination
// ("pick") and the route's cut-scene ("BIRDS"). Steps are written in the order of their
// calls; everything between two waits happens in the same frame.
#include "game/gameplay/gameplay.h"
#include "game/gameplay/player.h"

namespace mh {
namespace {

constexpr double kDeliveryWait = 4;  // s from parking at the destination to the completion
constexpr int kNone = -1;            // a `cubes` slot a cut-scene leaves alone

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
  const auto g = directory();
  g->cubes[2]->setActive(false);
  halt(kHaltDrag);
  g->pkpoint[1]->setActive(false);
  doorExit().setActive(false);
  g->controols->setActive(false);
  g->Arrows[0]->setActive(false);
  g->Arrows1[0]->setActive(true);
  g->saman[0]->setActive(true);
  co_await wait(1.5);

  g->rcccamera->setActive(false);
  g->animations[1]->setActive(true);
  setVehicleKinematic(true);
  placeVehicleAt(*g->attcheposition[0]);
  g->saman[0]->setActive(true);
  co_await wait(5);

  g->animations[1]->setActive(false);
  setTrolleyKinematic(false);
  g->rcccamera->setActive(true);
  g->controols->setActive(true);
  doorExit().setActive(true);
  g->cubes[0]->setActive(false);
  setVehicleKinematic(false);
  release();
}

Sequence Player::AttachLevel1() {
  const auto g = directory();
  halt(kLevel1AttachDrag);
  g->pkpoint[2]->setActive(false);
  g->cubes[2]->setActive(false);
  g->saman[1]->setActive(true);
  hideDrivingView();
  doorExit().setActive(false);
  g->Arrows[1]->setActive(false);
  g->Arrows1[1]->setActive(true);
  g->animations[5]->setActive(true);
  placeVehicleAt(*g->attcheposition[1]);
  setTrolleyKinematic(false);
  g->cubes[3]->setActive(false);
  co_await wait(8);

  g->rcccamera->setActive(true);
  g->animations[5]->setActive(false);
  doorExit().setActive(true);
  g->rcccanves->setActive(true);
  release();
}

Sequence Player::AttachLevel2() {
  const auto g = directory();
  halt(kHaltDrag);
  g->cubes[2]->setActive(false);
  g->pkpoint[4]->setActive(false);
  hideDrivingView();
  g->animations[10]->setActive(true);
  g->Arrows[2]->setActive(false);
  g->Arrows1[2]->setActive(true);
  placeVehicleAt(*g->attcheposition[2]);
  setTrolleyKinematic(false);
  g->cubes[4]->setActive(false);
  g->saman[2]->setActive(true);
  co_await wait(8);

  doorExit().setActive(true);
  g->rcccanves->setActive(true);
  g->rcccamera->setActive(true);
  restartEngine();
  g->animations[10]->setActive(false);
  setReleaseDrag();
}

Sequence Player::AttachLevel3() {
  const auto g = directory();
  halt(kHaltDrag);
  g->cubes[2]->setActive(false);
  g->pkpoint[6]->setActive(false);
  g->Arrows[3]->setActive(false);
  g->Arrows1[3]->setActive(true);
  hideDrivingView();
  g->animations[18]->setActive(true);
  placeVehicleAt(*g->attcheposition[3]);
  setTrolleyKinematic(false);
  g->cubes[7]->setActive(false);
  g->saman[3]->setActive(true);
  co_await wait(5);

  g->animations[18]->setActive(false);
  showDrivingView();
  release();
}

// The one level that shows its cargo after the cut-scene rather than before it.
Sequence Player::AttachLevel4() {
  const auto g = directory();
  halt(kHaltDrag);
  g->cubes[2]->setActive(false);
  hideDrivingView();
  g->animations[14]->setActive(true);
  g->pkpoint[8]->setActive(false);
  g->Arrows[4]->setActive(false);
  g->Arrows1[4]->setActive(true);
  placeVehicleAt(*g->attcheposition[4]);
  setTrolleyKinematic(false);
  co_await wait(10);

  g->animations[14]->setActive(false);
  g->saman[4]->setActive(true);
  showDrivingView();
  release();
  g->cubes[8]->setActive(false);
}

// --- destination -----------------------------------------------------------------------------
// Vehicle and trolley are parked at their markers and made kinematic, the fanfare plays, the
// delivery particles and cut-scene show; 4 s later the level is completed. The vehicle is never
// released.

Sequence Player::Destination(int level) {
  deliver(level);
  co_await wait(kDeliveryWait);

  completeLevel(level);
  if (level == 0) directory()->animations[2]->setActive(false);
}

void Player::deliver(int level) {
  const auto g = directory();
  beginDelivery();
  switch (level) {
    case 0:
      g->pkpoint[0]->setActive(false);
      PARTICLS[0]->setActive(true);
      parkForDelivery(0);
      g->panels[Gameplay::kMissionPanel]->setActive(false);
      g->animations[2]->setActive(true);
      break;
    case 1:
      PARTICLS[1]->setActive(true);
      g->pkpoint[3]->setActive(false);
      parkForDelivery(1);
      g->panels[Gameplay::kMissionPanel]->setActive(false);
      g->animations[8]->setActive(true);
      break;
    case 2:
      g->animations[10]->setActive(true);
      PARTICLS[4]->setActive(true);
      g->pkpoint[5]->setActive(false);
      parkForDelivery(1);
      g->panels[Gameplay::kMissionPanel]->setActive(false);
      g->animations[11]->setActive(true);
      break;
    case 3:
      PARTICLS[5]->setActive(true);
      g->pkpoint[7]->setActive(false);
      parkForDelivery(0);
      g->panels[Gameplay::kMissionPanel]->setActive(false);
      g->animations[13]->setActive(true);
      break;
    default:
      g->pkpoint[9]->setActive(false);
      parkForDelivery(0);
      g->panels[Gameplay::kMissionPanel]->setActive(false);
      PARTICLS[6]->setActive(true);
      g->animations[15]->setActive(true);
      break;
  }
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
  int cubeFirst;       // `cubes` slot off before the cut-scene starts, or kNone
  int animation;       // `animations` slot that plays
  int cubeBeforeHide;  // `cubes` slot off before the view is hidden, or kNone
  int cubeAfterHide;   // `cubes` slot off after the view is hidden, or kNone
  double seconds;      // how long the vehicle stands
};

void Player::cutSceneRule(GameObject&, int level) {
  static constexpr CutScene kCutScenes[kScriptedLevels] = {
      {kNone, 7, 5, kNone, 18}, {kNone, 9, kNone, 6, 10},   {9, 16, kNone, 6, 28},
      {9, 17, kNone, 10, 20},   {kNone, 19, kNone, 11, 15},
  };
  startSequence(CutSceneScript(kCutScenes[level]));
}

Sequence Player::CutSceneScript(CutScene scene) {
  const auto g = directory();
  halt(kHaltDrag);
  if (scene.cubeFirst != kNone) g->cubes[scene.cubeFirst]->setActive(false);
  g->animations[scene.animation]->setActive(true);
  if (scene.cubeBeforeHide != kNone) g->cubes[scene.cubeBeforeHide]->setActive(false);
  hideDrivingView();
  if (scene.cubeAfterHide != kNone) g->cubes[scene.cubeAfterHide]->setActive(false);
  co_await wait(scene.seconds);

  g->animations[scene.animation]->setActive(false);
  showDrivingView();
  release();
}

}  // namespace mh
