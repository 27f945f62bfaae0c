/*
 * Swaps the scene between driving and walking by switching cameras, canvases and buttons, and
 * freezes or frees the selected vehicle to match. Trigger contacts offer the get-in button, and
 * the two buttons call CarEnter and CarExit. The pause menu runs as timed sequences that show a
 * loading panel, wait, and then pause or load a scene. Gameplay supplies the vehicle, its camera
 * and the music, while the stored volumes are the common source for sliders and listener.
 */
#include "game/gameplay/man.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/core/instance.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/scenes.h"
#include "game/ads/ads_manager.h"
#include "game/gameplay/gameplay.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

// These index this component's own panels, not those of Gameplay, which has separate constants for
// its list.
constexpr int kPausePanel = 0, kLoadingPanel = 1;  // `panels`
constexpr double kLoadingBeforePause = 1.0;        // s
constexpr double kLoadingBeforeLeaving = 1.5;      // s
constexpr int kMinimumOnFootObjects = 7;

// Null when no ad manager is alive, so callers test it. The sequences ask again after a wait
// rather than keep a pointer across it.
AdsManager* liveAds() { return AdsManager::instance.get(); }

/// The rigid body of the vehicle being driven.
RigidBody& selectedVehicleBody(Gameplay& gameplay) {
  return gameplay.selectedPlayer().requireComponent<RigidBody>();
}

}  // namespace

void Man::describe(Describe<Man>& d) {
  d.field("partical", &Man::partical, kMinimumOnFootObjects)
      .filled()
      .field("panels", &Man::panels)
      .filledSlots({kPausePanel, kLoadingPanel})
      .field("lighting", &Man::lighting)
      .field("DoorEnter", &Man::DoorEnter)
      .filled()
      .field("DoorExit", &Man::DoorExit)
      .filled()
      .field("ManMesh", &Man::ManMesh)
      .filled()
      .carries<SkinnedMeshRenderer>()
      .field("ManCamera", &Man::ManCamera)
      .filled()
      .field("ManCanves", &Man::ManCanves)
      .filled()
      .field("canves", &Man::canves)
      .filled()
      .field("CarExitPosition", &Man::CarExitPosition, 1)
      .filled()
      .field("musicslider", &Man::musicslider)
      .filled()
      .field("soundSlider", &Man::soundSlider)
      .filled();
  d.handler("CarEnter", &Man::CarEnter)
      .handler("CarExit", &Man::CarExit)
      .handler("pause", &Man::pause)
      .handler("RESUME", &Man::RESUME)
      .handler("restart", &Man::restart)
      .handler("HOME", &Man::HOME)
      .handler("Gamemuisc", &Man::Gamemuisc)
      .handler("GameSound", &Man::GameSound);
  d.sequence("hdly", &Man::hdly).sequence("dlly", &Man::dlly).sequence("DLLLY", &Man::DLLLY);
  d.instance(&Man::instance);
}

void Man::onCreate() { instance = this; }

// The stored values win each frame, so a slider move lasts only because Gamemuisc or GameSound
// stores it before the next sync puts the slider back.
void Man::onUpdate() { saved::syncVolumes(*soundSlider, *musicslider); }

// CarExit does not switch the get-in button on itself. If the exit marker lies in a "Car" volume,
// the next physics step does it here.
void Man::onTriggerStay(Collider& other) {
  if (other.gameObject().compareTag("Car")) DoorEnter->setActive(true);
}

void Man::onTriggerExit(Collider& other) {
  if (other.gameObject().compareTag("Car")) DoorEnter->setActive(false);
}

// Both view switches look up everything they touch before they change anything, so that a
// fault of the scene (no level controller, a vehicle without a body or an exit marker) leaves
// the view as it was instead of half switched.

void Man::CarEnter() {
  Gameplay& gameplay = requireInstance<Gameplay>();
  RigidBody& vehicle = selectedVehicleBody(gameplay);
  GameObject& chaseCamera = *gameplay.rcccamera;
  GameObject& vehicleCanvas = *gameplay.rcccanves;
  SkinnedMeshRenderer& body = ManMesh->requireComponent<SkinnedMeshRenderer>();

  DoorEnter->setActive(false);
  // Only the renderer is switched off; the ManMesh object itself stays active.
  body.setEnabled(false);
  ManCamera->setActive(false);
  ManCanves->setActive(false);
  chaseCamera.setActive(true);
  vehicleCanvas.setActive(true);
  DoorExit->setActive(true);
  canves->setActive(false);
  for (const auto& object : partical) object->setActive(false);
  // Undoes the freeze made by CarExit. For a vehicle that is already simulated it changes nothing.
  vehicle.setKinematic(false);
}

void Man::CarExit() {
  Gameplay& gameplay = requireInstance<Gameplay>();
  RigidBody& vehicle = selectedVehicleBody(gameplay);
  // The list needs an entry for every selectable vehicle, though the scene description asks for
  // only one: index 2 needs at least three markers.
  const GameObject& exitMarker = *CarExitPosition[VehicleSelectionN::_index];
  GameObject& missionPanel = *gameplay.panels[Gameplay::kMissionPanel];
  GameObject& chaseCamera = *gameplay.rcccamera;
  GameObject& vehicleCanvas = *gameplay.rcccanves;
  GameObject& windscreenOverlay = *gameplay.IMAGE;
  SkinnedMeshRenderer& body = ManMesh->requireComponent<SkinnedMeshRenderer>();

  DoorExit->setActive(false);
  // Flicked on and off within this step, so never seen; what switching it on starts runs.
  missionPanel.setActive(true);
  // Only the marker's pose is copied. The character is not parented to it, so it does not follow
  // the vehicle later.
  gameObject().setPosition(exitMarker.position());
  gameObject().setRotation(exitMarker.rotation());
  missionPanel.setActive(false);
  body.setEnabled(true);
  ManCamera->setActive(true);
  ManCanves->setActive(true);
  chaseCamera.setActive(false);
  vehicleCanvas.setActive(false);
  canves->setActive(true);
  for (const auto& object : partical) object->setActive(true);
  // A kinematic body ignores forces and contacts, so the vehicle holds its place, even on a slope,
  // while the character walks about.
  vehicle.setKinematic(true);
  windscreenOverlay.setActive(false);
}

void Man::pause() {
  startSequence(hdly());
  if (AdsManager* a = liveAds()) {
    a->hideAdmobTopRightBanner();
    a->showAdmobInterstitial();
  }
}

// Unlike the pause in Gameplay, this one leaves engine and drag alone: on foot the selected
// vehicle is already kinematic and cannot roll away.
Sequence Man::hdly() {
  panels[kLoadingPanel]->setActive(true);
  co_await wait(kLoadingBeforePause);
  // Looked up after the wait, so no reference to the level controller is held while the sequence
  // sleeps.
  Gameplay& gameplay = requireInstance<Gameplay>();
  panels[kLoadingPanel]->setActive(false);
  gameplay.MUSIC[Gameplay::kPlayOnly]->setActive(false);
  gameplay.BG_SOUND->pause();
  panels[kPausePanel]->setActive(true);
  if (AdsManager* a = liveAds()) a->showAdMobRectangleBannerBottomLeft();
  audio::setListenerVolume(0);
}

void Man::RESUME() {
  panels[kPausePanel]->setActive(false);
  if (AdsManager* a = liveAds()) {
    a->hideAdmobBottomLeftBanner();
    a->hideAdmobTopBanner();
    a->showAdMobBannerTopRight();
  }
  // The volume comes from the saved setting, not from a value remembered before the mute, so a
  // change made in the pause menu takes effect.
  saved::restoreSoundVolume();
  requireInstance<Gameplay>().BG_SOUND->play();
}

void Man::restart() { startSequence(dlly()); }

Sequence Man::dlly() {
  if (AdsManager* a = liveAds()) a->showAdmobInterstitial();
  panels[kLoadingPanel]->setActive(true);
  if (AdsManager* a = liveAds()) a->showAdMobRectangleBannerBottomLeft();
  co_await wait(kLoadingBeforeLeaving);
  // Undoes the mute from hdly before the load, so the next scene is not entered with a silent
  // listener.
  saved::restoreSoundVolume();
  scenes::load(scenes::activeBuildIndex());
}

void Man::HOME() { startSequence(DLLLY()); }

// Follows the same course as dlly, but loads the main menu instead of the active scene, again with
// the volume restored first.
Sequence Man::DLLLY() {
  if (AdsManager* a = liveAds()) a->showAdmobInterstitial();
  panels[kLoadingPanel]->setActive(true);
  if (AdsManager* a = liveAds()) {
    a->showAdMobRectangleBannerBottomLeft();
    a->hideAdmobBottomLeftBanner();
  }
  co_await wait(kLoadingBeforeLeaving);
  saved::restoreSoundVolume();
  scenes::load(saved::kGameplayToMainMenu);
}

void Man::Gamemuisc() {
  // storeMusicVolume returns the volume that is applied, so saving and playing share one reading
  // of the slider.
  requireInstance<Gameplay>().BG_SOUND->setVolume(saved::storeMusicVolume(*musicslider));
}

void Man::GameSound() { saved::storeSoundVolume(*soundSlider); }

}  // namespace mh
