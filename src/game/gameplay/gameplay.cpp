// Gameplay: creation, start set-up, the level-0 intro, weather, sound and music, and the
// checks of the scene data that these need.
#include "game/gameplay/gameplay.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/describe.h"
#include "engine/core/instance.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/chase_camera.h"
#include "engine/render/render_settings.h"
#include "engine/services/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/gameplay/man.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

// The two waits of `WAit` run one after the other, so raising this one also delays the automatic
// end: 6 + 27 = 33 s.
constexpr double kSkipShowsAfter = 6;   // s from the level's start
constexpr double kIntroEndsAfter = 27;  // s after the skip button shows

using ObjectSlots = Slots<Handle<GameObject>> Gameplay::*;
// The weather arrays, in the order they are switched.
constexpr ObjectSlots kWeatherArrays[] = {&Gameplay::DirectionalLight, &Gameplay::CarPart,
                                          &Gameplay::CarPart1, &Gameplay::CarPart2,
                                          &Gameplay::Manpart};

// --- checks of the scene data that no declaration states ---------------------------------------

// Arrays indexed by level or vehicle need one entry for each of them.
std::string tooFewEntries(const char* field, const Slots<Handle<GameObject>>& slots,
                          std::size_t count, const char* per) {
  // Only a shortage is reported; a longer array passes, because valid indices stop at `count` - 1.
  // With 3 vehicles and 2 entries in `WiperOn` the result is "WiperOn: expected one entry per
  // vehicle (3), found 2".
  if (slots.size() < count) {
    return std::string(field) + ": expected one entry per " + per + " (" + std::to_string(count) +
           "), found " + std::to_string(slots.size());
  }
  return "";
}

// The lengths needed here depend on the scene itself, on how many `players` and `levels` it holds,
// so a fixed number in `describe` can't express them. Returns the first shortage found, or an
// empty string when there is none.
std::string checkScene(const Gameplay& g) {
  const std::size_t vehicles = g.players.size();
  // The pairs hold addresses, so the arrays are not copied. Both names decay to `const char*`,
  // which gives the pairs one common type and lets them share an initializer list.
  for (auto [name, slots] :
       {std::pair{"WiperOn", &g.WiperOn}, std::pair{"WiperOff", &g.WiperOff}}) {
    if (auto e = tooFewEntries(name, *slots, vehicles, "vehicle"); !e.empty()) {
      return e;
    }
  }
  const std::size_t levels = g.levels.size();
  for (auto [name, slots] :
       {std::pair{"startposition", &g.startposition}, std::pair{"trollystart", &g.trollystart},
        std::pair{"MENSTPO", &g.MENSTPO}}) {
    if (auto e = tooFewEntries(name, *slots, levels, "level"); !e.empty()) {
      return e;
    }
  }
  return "";
}

// Takes the marker's rotation as well as its position, so turning a marker in the scene turns
// whatever starts there.
void placeAt(GameObject& object, const GameObject& marker) {
  physics::teleport(object, marker.position(), marker.rotation());
}

}  // namespace

void Gameplay::describe(Describe<Gameplay>& d) {
  // The declarations mirror how the code uses the arrays. The five weather arrays ask for 3 filled
  // entries because `applyWeather` indexes each with slot 0, 1 or 2 and `directionaFAlse`
  // dereferences each entry; `filledSlots` names single slots used by fixed index, such as
  // `shashky[0]` in `SKIP`. Keep both sides in step when a slot is added.
  d.field("players", &Gameplay::players, 1)
      .filled()
      .carries<RigidBody, VehicleController>()
      .field("levels", &Gameplay::levels, 1)
      .filled()
      .field("cubes", &Gameplay::cubes, 12)
      .field("panels", &Gameplay::panels)
      .filledSlots(
          {kMissionPanel, kCompletionPanel, kIntroPanel, kPausePanel, kFailurePanel, kLoadingPanel})
      .field("startposition", &Gameplay::startposition, 1)
      .filled()
      .field("endposition", &Gameplay::endposition, 2)
      .field("attcheposition", &Gameplay::attcheposition, 5)
      .field("TROLLYPOSITION", &Gameplay::TROLLYPOSITION, 2)
      .field("animations", &Gameplay::animations, 20)
      .filledSlots({kIntroAnimation})
      .field("pkpoint", &Gameplay::pkpoint, 10)
      .field("saman", &Gameplay::saman, 5)
      .field("Arrows", &Gameplay::Arrows, 5)
      .field("Arrows1", &Gameplay::Arrows1, 5)
      .field("trollystart", &Gameplay::trollystart, 1)
      .filled()
      .field("MENSTPO", &Gameplay::MENSTPO, 1)
      .filled()
      .field("setbelt", &Gameplay::setbelt, 2)
      .field("INDICATUR", &Gameplay::INDICATUR, 4)
      .field("headlight", &Gameplay::headlight, 8)
      .field("GEAR", &Gameplay::GEAR, 4)
      .field("XBUTTON", &Gameplay::XBUTTON, 3)
      .field("WiperOn", &Gameplay::WiperOn, 1)
      .filled()
      .field("WiperOff", &Gameplay::WiperOff, 1)
      .filled()
      .field("MUSIC", &Gameplay::MUSIC)
      .filledSlots({kMusicOffIndicator, kIntroHidden, kPlayOnly})
      .field("gomandog", &Gameplay::gomandog)
      .field("shashky", &Gameplay::shashky)
      .filledSlots({0})
      .field("wiperbutton", &Gameplay::wiperbutton, 3)
      .field("DirectionalLight", &Gameplay::DirectionalLight, 3)
      .filled()
      .field("CarPart", &Gameplay::CarPart, 3)
      .filled()
      .field("Manpart", &Gameplay::Manpart, 3)
      .filled()
      .field("CarPart1", &Gameplay::CarPart1, 3)
      .filled()
      .field("CarPart2", &Gameplay::CarPart2, 3)
      .filled()
      .field("enginbutton", &Gameplay::enginbutton)
      .field("ui", &Gameplay::ui)
      .filled()
      .field("rcccamera", &Gameplay::rcccamera)
      .filled()
      .carries<ChaseCamera>()
      .field("rcccanves", &Gameplay::rcccanves)
      .field("controols", &Gameplay::controols)
      .filled()
      .field("TROLLY", &Gameplay::TROLLY)
      .filled()
      .field("CRACTER", &Gameplay::CRACTER)
      .filled()
      .field("IMAGE", &Gameplay::IMAGE)
      .field("coinsss", &Gameplay::coinsss)
      .field("UIcanves", &Gameplay::UIcanves)
      .field("Skip", &Gameplay::Skip)
      .filled()
      .field("chrcontroller", &Gameplay::chrcontroller)
      .filled()
      .field("Directional", &Gameplay::Directional)
      .field("envirenoment", &Gameplay::envirenoment)
      .filled()
      .field("levelindex", &Gameplay::levelindex)
      .field("coinsound", &Gameplay::coinsound)
      .field("horn", &Gameplay::horn)
      .field("enginstart", &Gameplay::enginstart)
      .field("CLICKSOUND", &Gameplay::CLICKSOUND)
      .filled()
      .field("BG_SOUND", &Gameplay::BG_SOUND)
      .filled()
      .field("CELEBRATINGSOUND", &Gameplay::CELEBRATINGSOUND)
      .field("RAINSOUND", &Gameplay::RAINSOUND)
      .filled()
      .field("sky", &Gameplay::sky)
      .filledSlots({kDay, kStorm, kRain})
      .field("musicslider", &Gameplay::musicslider)
      .filled()
      .field("soundSlider", &Gameplay::soundSlider)
      .filled();
  d.handler("SKIP", &Gameplay::SKIP)
      .handler("Inter", &Gameplay::Inter)
      .handler("day", &Gameplay::day)
      .handler("Andhi", &Gameplay::Andhi)
      .handler("rain", &Gameplay::rain)
      .handler("directionaFAlse", &Gameplay::directionaFAlse)
      .handler("CLICK", &Gameplay::CLICK)
      .handler("ONbgsound", &Gameplay::ONbgsound)
      .handler("Bgsound", &Gameplay::Bgsound)
      .handler("GameSound", &Gameplay::GameSound)
      .handler("Gamemuisc", &Gameplay::Gamemuisc);
  d.sequence("WAit", &Gameplay::WAit);
  // Handlers and sequences of the level end and the cockpit are registered by these helpers, so a
  // new cockpit button belongs in `describeCockpit`, not in the chain above.
  describeLevelEnd(d);
  describeCockpit(d);
  d.instance(&Gameplay::instance);
  d.check(checkScene);
}

// --- creation and start --------------------------------------------------------------------------

void Gameplay::onCreate() {
  // Set at creation, not in `onStart`, so that other components can already reach the controller
  // when they start.
  instance = this;
  GameObject::instantiate(*envirenoment);
}

void Gameplay::onStart() {
  // Used below as a plain index, so it must lie in 0 .. `levels.size()` - 1.
  const int level = LevelSelection::LevelNo;
  requestAd(&AdsManager::hideAllAdmobBanners);
  levels[level]->setActive(true);
  selectedPlayer().setActive(true);
  rcccamera->requireComponent<ChaseCamera>().setTarget(&selectedVehicle());
  placeAtStart(level);
  day();
  // Has to come before the first `onUpdate`, which brings the sliders and the listener volume in
  // line with the saved volumes.
  saved::runFirstRunSetup();
  if (level == 0) {
    startSequence(&Gameplay::WAit);
  }
  if (level == 1) {
    Skip->setActive(false);
    ui->setActive(true);
  }
  requestAd(&AdsManager::showAdMobBannerTopRight);
}

// `checkScene` asks for one marker per level in all three arrays, so an index valid for `levels`
// is valid here too.
void Gameplay::placeAtStart(int level) {
  placeAt(selectedPlayer(), *startposition[level]);
  placeAt(*TROLLY, *trollystart[level]);
  placeAt(*CRACTER, *MENSTPO[level]);
}

// --- intro ---------------------------------------------------------------------------------------

Sequence Gameplay::WAit() {
  ui->setActive(false);
  MUSIC[kIntroHidden]->setActive(false);
  // Needs a live `Man` in the scene, as does `SKIP`.
  onFootCanvas().setActive(false);
  controols->setActive(false);
  animations[kIntroAnimation]->setActive(true);
  co_await wait(kSkipShowsAfter);
  // `SKIP` doesn't stop this sequence; it sets the flag, and the sequence ends itself at its next
  // wake-up. Without this test the skip button would reappear after `SKIP` had hidden it.
  if (introOver_) {
    co_return;
  }

  Skip->setActive(true);
  co_await wait(kIntroEndsAfter);
  // If the player skips at 10 s, the sequence sleeps on until 33 s and ends here. Without the test
  // `SKIP` would run a second time, and its `day` call would undo a weather chosen in between.
  if (introOver_) {
    co_return;
  }

  onFootCanvas().setActive(true);
  MUSIC[kIntroHidden]->setActive(true);
  SKIP();
}

// Serves both the skip button and the automatic end in `WAit`. It switches back on what `WAit`
// hid, except `controols`, which `engin` shows.
void Gameplay::SKIP() {
  introOver_ = true;
  animations[kIntroAnimation]->setActive(false);
  ui->setActive(true);
  panels[kIntroPanel]->setActive(false);
  shashky[0]->setActive(true);
  Skip->setActive(false);
  MUSIC[kIntroHidden]->setActive(true);
  chrcontroller->setActive(true);
  selectedPlayer().setActive(true);
  onFootCanvas().setActive(true);
  day();
}

// --- weather -------------------------------------------------------------------------------------

void Gameplay::day() { applyWeather(kDay); }

void Gameplay::Andhi() {
  // The request doesn't hold up the weather: the switch follows in the same call, with or without
  // a live ad manager.
  Inter();
  applyWeather(kStorm);
}

void Gameplay::rain() {
  Inter();
  applyWeather(kRain);
}

void Gameplay::Inter() { requestAd(&AdsManager::showAdmobInterstitial); }

void Gameplay::directionaFAlse() {
  // `kWeatherArrays` holds pointers to members, so an array added there is handled both here and
  // in `applyWeather`. Whole arrays are cleared because no field records which weather is active.
  for (ObjectSlots array : kWeatherArrays) {
    for (const auto& object : this->*array) {
      object->setActive(false);
    }
  }
}

void Gameplay::applyWeather(int w) {
  // Must precede the switching on below, or the old weather's objects would stay beside the new
  // ones. From storm to rain, all entries go off, then entry 2 of each array comes on.
  directionaFAlse();
  if (w == kRain) {
    RAINSOUND->play();
  } else {
    RAINSOUND->pause();
  }
  render::setSkyMaterial(sky[w]);
  for (ObjectSlots array : kWeatherArrays) {
    (this->*array)[w]->setActive(true);
  }
}

// --- sound and music -----------------------------------------------------------------------------

void Gameplay::onUpdate() { saved::syncVolumes(*soundSlider, *musicslider); }

void Gameplay::CLICK() { CLICKSOUND->play(); }

void Gameplay::ONbgsound() {
  musicslider->setValue(1);
  MUSIC[kMusicOffIndicator]->setActive(false);
  // Reads the slider back, so it has to follow `setValue`.
  BG_SOUND->setVolume(musicslider->value());
  // Without this write the next `onUpdate` would put the slider back to the previously saved
  // volume.
  prefs::setFloat(saved::kMusicVolume, 1);
}

void Gameplay::Bgsound() {
  prefs::setFloat(saved::kMusicVolume, 0);
  musicslider->setValue(0);
  MUSIC[kMusicOffIndicator]->setActive(true);
  // Read before `setValue(0)`, the slider would still give the old level, say 0.7, and the music
  // would play on.
  BG_SOUND->setVolume(musicslider->value());
}

void Gameplay::GameSound() { saved::storeSoundVolume(*soundSlider); }

void Gameplay::Gamemuisc() {
  // The stored value comes back from the call and goes straight to the music, so one slider
  // reading sets both. At 0.3 the indicator below is hidden; at 0 it shows.
  BG_SOUND->setVolume(saved::storeMusicVolume(*musicslider));
  MUSIC[kMusicOffIndicator]->setActive(BG_SOUND->volume() <= 0);
}

// --- shared helpers ------------------------------------------------------------------------------

void Gameplay::requestAd(void (AdsManager::*request)()) {
  // Passing the request as a member pointer lets this one null test cover each kind of ad call;
  // without a manager the request is dropped, not queued.
  if (AdsManager* ads = AdsManager::instance.get()) {
    (ads->*request)();
  }
}

GameObject& Gameplay::onFootCanvas() const { return *requireInstance<Man>().canves; }

GameObject& Gameplay::selectedPlayer() const { return *players[VehicleSelectionN::_index]; }

// Relies on the `players` declaration in `describe`, which states that the entries carry a
// `VehicleController`.
VehicleController& Gameplay::selectedVehicle() const {
  return selectedPlayer().requireComponent<VehicleController>();
}

}  // namespace mh
