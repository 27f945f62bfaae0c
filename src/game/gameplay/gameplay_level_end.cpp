// Gameplay: the level's end (completion and failure panels), the soft pause and its resume,
// and the three ways out of the scene (main menu, restart, next level).
#include "engine/audio/audio_listener.h"
#include "engine/core/describe.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/scenes.h"
#include "game/ads/ads_manager.h"
#include "game/gameplay/gameplay.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"

namespace mh {
namespace {

constexpr double kLeaveDelay = 2.5;  // s the loading panel shows before a way out loads
constexpr double kPauseDelay = 1;    // s the loading panel shows before the pause panel
// Taken as a rate, 10 per second cuts the speed to roughly 37% within 0.1 s, so a vehicle without
// drive stops almost at once.
constexpr float kPauseDrag = 10;     // 1/s: brings the engine-off vehicle to rest
constexpr float kResumeDrag = 0;     // 1/s

}  // namespace

void Gameplay::describeLevelEnd(Describe<Gameplay>& d) {
  d.handler("Complete", &Gameplay::Complete)
      .handler("fail", &Gameplay::fail)
      .handler("Home", &Gameplay::Home)
      .handler("Restartbus", &Gameplay::Restartbus)
      .handler("Next", &Gameplay::Next)
      .handler("Pause", &Gameplay::Pause)
      .handler("Resume", &Gameplay::Resume);
  d.sequence("HDely", &Gameplay::HDely)
      .sequence("NDely", &Gameplay::NDely)
      .sequence("NDly", &Gameplay::NDly)
      .sequence("ndly", &Gameplay::ndly);
}

// --- completion and failure ----------------------------------------------------------------------

void Gameplay::Complete() {
  // Each way out calls restoreSoundVolume before its wait, so this mute ends there at the latest.
  audio::setListenerVolume(0);
  MUSIC[kPlayOnly]->setActive(false);
  // LevelNo still names the level just played. It moves on only in NDly, after the wait, so
  // marking here records the right level.
  saved::markLevelCompleted(LevelSelection::LevelNo);
  panels[kCompletionPanel]->setActive(true);
  requestAd(&AdsManager::showAdMobRectangleBannerBottomLeft);
  requestAd(&AdsManager::hideAdmobTopRightBanner);
}

// The music and the listener are left alone here, unlike in Complete. Halting the vehicle is the
// caller's part: Player::failureRule does it before calling this.
void Gameplay::fail() {
  panels[kFailurePanel]->setActive(true);
  requestAd(&AdsManager::hideAdmobTopRightBanner);
  requestAd(&AdsManager::showAdMobRectangleBannerBottomLeft);
}

// --- pause ---------------------------------------------------------------------------------------

void Gameplay::Pause() {
  startSequence(&Gameplay::ndly);
  requestAd(&AdsManager::hideAdmobTopRightBanner);
  requestAd(&AdsManager::showAdmobInterstitial);
}

// The pause has two phases. The engine goes off at once, so the vehicle only coasts behind the
// loading panel; the pause panel, the mute and the high drag follow after the wait. Nothing here
// stops the clock, so physics goes on and the vehicle is held by drag alone.
Sequence Gameplay::ndly() {
  MUSIC[kPlayOnly]->setActive(false);
  requestAd(&AdsManager::showAdMobRectangleBannerBottomLeft);
  panels[kLoadingPanel]->setActive(true);
  selectedVehicle().setEngineRunning(false);
  co_await wait(kPauseDelay);

  panels[kLoadingPanel]->setActive(false);
  panels[kPausePanel]->setActive(true);
  BG_SOUND->pause();
  audio::setListenerVolume(0);
  controols->setActive(false);
  setDragOnEveryVehicle(kPauseDrag);
}

void Gameplay::Resume() {
  BG_SOUND->play();
  selectedVehicle().setEngineRunning(true);
  saved::restoreSoundVolume();
  requestAd(&AdsManager::showAdMobBannerTopRight);
  requestAd(&AdsManager::hideAdmobTopBanner);
  // restoreSoundVolume covers the listener, not this source's own volume, so the music takes its
  // level from the slider, including a change made while paused.
  BG_SOUND->setVolume(musicslider->value());
  panels[kPausePanel]->setActive(false);
  controols->setActive(true);
  // Resume writes 0 to every vehicle instead of restoring an earlier value, so no drag set before
  // the pause outlives it.
  setDragOnEveryVehicle(kResumeDrag);
  requestAd(&AdsManager::hideAdmobBottomLeftBanner);
}

// Every entry of players must be set and carry a RigidBody, including the vehicles not being
// driven.
void Gameplay::setDragOnEveryVehicle(float drag) {
  for (const auto& vehicle : players) {
    vehicle->requireComponent<RigidBody>().setDrag(drag);
  }
}

// --- ways out ------------------------------------------------------------------------------------

void Gameplay::Home() { startSequence(&Gameplay::HDely); }

Sequence Gameplay::HDely() {
  requestAd(&AdsManager::showAdmobInterstitial);
  panels[kLoadingPanel]->setActive(true);
  saved::restoreSoundVolume();
  co_await wait(kLeaveDelay);

  // Several ways out can be waiting at once. The first whose wait ends claims the load; the others
  // stop here and leave the scene choice alone.
  if (!claimSceneLoad()) {
    co_return;
  }
  scenes::load(saved::kGameplayToMainMenu);
  requestAd(&AdsManager::hideAdmobBottomLeftBanner);
}

void Gameplay::Restartbus() {
  startSequence(&Gameplay::NDely);
  requestAd(&AdsManager::showAdmobInterstitial);
}

Sequence Gameplay::NDely() {
  requestAd(&AdsManager::showAdMobRectangleBannerBottomLeft);
  panels[kLoadingPanel]->setActive(true);
  saved::restoreSoundVolume();
  co_await wait(kLeaveDelay);

  if (!claimSceneLoad()) {
    co_return;
  }
  requestAd(&AdsManager::hideAdmobBottomLeftBanner);
  // LevelNo is unchanged, so reloading the same scene plays the same level again.
  scenes::load(scenes::activeBuildIndex());
}

void Gameplay::Next() { startSequence(&Gameplay::NDly); }

Sequence Gameplay::NDly() {
  requestAd(&AdsManager::showAdmobInterstitial);
  panels[kLoadingPanel]->setActive(true);
  requestAd(&AdsManager::showAdMobRectangleBannerBottomLeft);
  saved::restoreSoundVolume();
  co_await wait(kLeaveDelay);

  if (!claimSceneLoad()) {
    co_return;
  }
  // The cast comes before the subtraction, so an empty list gives -1 instead of wrapping round.
  // With 10 levels lastLevel is 9: LevelNo 8 becomes 9 and the scene reloads, while LevelNo 9
  // stays and leads to the main menu.
  const int lastLevel = static_cast<int>(levels.size()) - 1;
  if (LevelSelection::LevelNo < lastLevel) {
    // Raised only after the claim, so two overlapping presses advance one level, not two, and
    // before the load, because the level number is all that differs in the reloaded scene.
    ++LevelSelection::LevelNo;
    requestAd(&AdsManager::hideAdmobBottomLeftBanner);
    requestAd(&AdsManager::hideAdmobTopBanner);
    scenes::load(scenes::activeBuildIndex());
  } else {
    scenes::load(saved::kMainMenu);
  }
}

// Tests and sets in one call: the first caller gets true, later ones false. Home pressed at 0 s
// and Restart at 1 s: HDely claims at 2.5 s, and NDely, if it still runs at 3.5 s, gives up. The
// flag is a plain bool, so callers must not run concurrently.
bool Gameplay::claimSceneLoad() noexcept {
  if (sceneLoadRequested_) {
    return false;
  }
  sceneLoadRequested_ = true;
  return true;
}

}  // namespace mh
