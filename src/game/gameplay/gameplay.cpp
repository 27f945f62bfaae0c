// Gameplay: creation, start set-up, the level-0 intro, weather, sound and music, and the
// checks of the scene data that these need.
#include "game/gameplay/gameplay.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "game/ads/ads_manager.h"
#include "game/gameplay/man.h"
#include "engine/render/chase_camera.h"
#include "engine/services/prefs.h"
#include "engine/core/describe.h"
#include "engine/render/render_settings.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

constexpr double kSkipShowsAfter = 6;   // s from the level's start
constexpr double kIntroEndsAfter = 27;  // s after the skip button shows

using ObjectSlots = Slots<Handle<GameObject>> Gameplay::*;
// The weather arrays, in the order they are switched.
constexpr ObjectSlots kWeatherArrays[] = {&Gameplay::DirectionalLight, &Gameplay::CarPart,
                                          &Gameplay::CarPart1, &Gameplay::CarPart2,
                                          &Gameplay::Manpart};
constexpr const char* kWeatherArrayNames[] = {"DirectionalLight", "CarPart", "CarPart1", "CarPart2",
                                              "Manpart"};

// --- checks of the scene data --------------------------------------------------------------------

std::string emptySlot(const char* field, const Slots<Handle<GameObject>>& slots,
                      std::initializer_list<int> used) {
  for (int slot : used) {
    if (!slots.items().at(static_cast<std::size_t>(slot))) {
      return std::string(field) + ": slot " + std::to_string(slot) + " is used and is empty";
    }
  }
  return "";
}

std::string emptyEntry(const char* field, const Slots<Handle<GameObject>>& slots,
                       std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!slots.items()[i]) {
      return std::string(field) + ": entry " + std::to_string(i) + " is empty";
    }
  }
  return "";
}

// Arrays indexed by level or vehicle need one set entry for each of them.
std::string missingEntries(const char* field, const Slots<Handle<GameObject>>& slots,
                           std::size_t count, const char* per) {
  if (slots.size() < count) {
    return std::string(field) + ": expected one entry per " + per + " (" + std::to_string(count) +
           "), found " + std::to_string(slots.size());
  }
  return emptyEntry(field, slots, count);
}

std::string checkVehicles(const Gameplay& g) {
  const std::size_t vehicles = g.players.size();
  if (auto e = missingEntries("players", g.players, vehicles, "vehicle"); !e.empty()) {
    return e;
  }
  for (std::size_t i = 0; i < vehicles; ++i) {
    const GameObject& p = *g.players.items()[i];
    if (!p.getComponent<RigidBody>() || !p.getComponent<VehicleController>()) {
      return "players: entry " + std::to_string(i) + " (" + p.path() +
             ") needs a rigid body and a vehicle controller";
    }
  }
  for (auto [name, slots] :
       {std::pair{"WiperOn", &g.WiperOn}, std::pair{"WiperOff", &g.WiperOff}}) {
    if (auto e = missingEntries(name, *slots, vehicles, "vehicle"); !e.empty()) {
      return e;
    }
  }
  return "";
}

std::string checkLevels(const Gameplay& g) {
  const std::size_t levels = g.levels.size();
  for (auto [name, slots] :
       {std::pair{"levels", &g.levels}, std::pair{"startposition", &g.startposition},
        std::pair{"trollystart", &g.trollystart}, std::pair{"MENSTPO", &g.MENSTPO}}) {
    if (auto e = missingEntries(name, *slots, levels, "level"); !e.empty()) {
      return e;
    }
  }
  return "";
}

std::string checkWeather(const Gameplay& g) {
  for (std::size_t a = 0; a < std::size(kWeatherArrays); ++a) {
    const auto& slots = g.*kWeatherArrays[a];
    if (auto e = emptyEntry(kWeatherArrayNames[a], slots, slots.size()); !e.empty()) {
      return e;
    }
  }
  for (int w : {Gameplay::kDay, Gameplay::kStorm, Gameplay::kRain}) {
    if (!g.sky.items().at(static_cast<std::size_t>(w))) {
      return "sky: weather slot " + std::to_string(w) + " is empty";
    }
  }
  return "";
}

std::string checkSlotsAndReferences(const Gameplay& g) {
  if (auto e = emptySlot("panels", g.panels, {0, 1, 2, 3, 4, 5}); !e.empty()) {
    return e;
  }
  if (auto e = emptySlot("MUSIC", g.MUSIC, {0, 1, 2}); !e.empty()) {
    return e;
  }
  if (auto e = emptySlot("shashky", g.shashky, {0}); !e.empty()) {
    return e;
  }
  if (auto e = emptySlot("animations", g.animations, {Gameplay::kIntroAnimation}); !e.empty()) {
    return e;
  }
  const std::pair<const char*, bool> references[] = {
      {"ui", bool(g.ui)},
      {"controols", bool(g.controols)},
      {"TROLLY", bool(g.TROLLY)},
      {"CRACTER", bool(g.CRACTER)},
      {"Skip", bool(g.Skip)},
      {"chrcontroller", bool(g.chrcontroller)},
      {"envirenoment", bool(g.envirenoment)},
      {"CLICKSOUND", bool(g.CLICKSOUND)},
      {"BG_SOUND", bool(g.BG_SOUND)},
      {"RAINSOUND", bool(g.RAINSOUND)},
      {"musicslider", bool(g.musicslider)},
      {"soundSlider", bool(g.soundSlider)},
  };
  for (const auto& [name, set] : references) {
    if (!set) {
      return std::string(name) + ": the level needs it and it is empty";
    }
  }
  if (!g.rcccamera || !g.rcccamera->getComponent<ChaseCamera>()) {
    return "rcccamera: expected an object with a chase camera";
  }
  return "";
}

std::string checkScene(const Gameplay& g) {
  for (auto check : {checkVehicles, checkLevels, checkWeather, checkSlotsAndReferences}) {
    if (auto e = check(g); !e.empty()) {
      return e;
    }
  }
  return "";
}

void placeAt(GameObject& object, const GameObject& marker) {
  physics::teleport(object, marker.position(), marker.rotation());
}

}  // namespace

void Gameplay::describe(Describe<Gameplay>& d) {
  d.field("players", &Gameplay::players, 1)
      .field("levels", &Gameplay::levels, 1)
      .field("cubes", &Gameplay::cubes, 12)
      .field("panels", &Gameplay::panels, 6)
      .field("startposition", &Gameplay::startposition, 1)
      .field("endposition", &Gameplay::endposition, 2)
      .field("attcheposition", &Gameplay::attcheposition, 5)
      .field("TROLLYPOSITION", &Gameplay::TROLLYPOSITION, 2)
      .field("animations", &Gameplay::animations, 20)
      .field("pkpoint", &Gameplay::pkpoint, 10)
      .field("saman", &Gameplay::saman, 5)
      .field("Arrows", &Gameplay::Arrows, 5)
      .field("Arrows1", &Gameplay::Arrows1, 5)
      .field("trollystart", &Gameplay::trollystart, 1)
      .field("MENSTPO", &Gameplay::MENSTPO, 1)
      .field("setbelt", &Gameplay::setbelt, 2)
      .field("INDICATUR", &Gameplay::INDICATUR, 4)
      .field("headlight", &Gameplay::headlight, 8)
      .field("GEAR", &Gameplay::GEAR, 4)
      .field("XBUTTON", &Gameplay::XBUTTON, 3)
      .field("WiperOn", &Gameplay::WiperOn, 1)
      .field("WiperOff", &Gameplay::WiperOff, 1)
      .field("MUSIC", &Gameplay::MUSIC, 3)
      .field("gomandog", &Gameplay::gomandog)
      .field("shashky", &Gameplay::shashky, 1)
      .field("wiperbutton", &Gameplay::wiperbutton, 3)
      .field("DirectionalLight", &Gameplay::DirectionalLight, 3)
      .field("CarPart", &Gameplay::CarPart, 3)
      .field("Manpart", &Gameplay::Manpart, 3)
      .field("CarPart1", &Gameplay::CarPart1, 3)
      .field("CarPart2", &Gameplay::CarPart2, 3)
      .field("enginbutton", &Gameplay::enginbutton)
      .field("ui", &Gameplay::ui)
      .field("rcccamera", &Gameplay::rcccamera)
      .field("rcccanves", &Gameplay::rcccanves)
      .field("controols", &Gameplay::controols)
      .field("TROLLY", &Gameplay::TROLLY)
      .field("CRACTER", &Gameplay::CRACTER)
      .field("IMAGE", &Gameplay::IMAGE)
      .field("coinsss", &Gameplay::coinsss)
      .field("UIcanves", &Gameplay::UIcanves)
      .field("Skip", &Gameplay::Skip)
      .field("chrcontroller", &Gameplay::chrcontroller)
      .field("Directional", &Gameplay::Directional)
      .field("envirenoment", &Gameplay::envirenoment)
      .field("levelindex", &Gameplay::levelindex)
      .field("coinsound", &Gameplay::coinsound)
      .field("horn", &Gameplay::horn)
      .field("enginstart", &Gameplay::enginstart)
      .field("CLICKSOUND", &Gameplay::CLICKSOUND)
      .field("BG_SOUND", &Gameplay::BG_SOUND)
      .field("CELEBRATINGSOUND", &Gameplay::CELEBRATINGSOUND)
      .field("RAINSOUND", &Gameplay::RAINSOUND)
      .field("sky", &Gameplay::sky, 3)
      .field("musicslider", &Gameplay::musicslider)
      .field("soundSlider", &Gameplay::soundSlider);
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
  describeLevelEnd(d);
  describeCockpit(d);
  d.instance(&Gameplay::instance);
  d.check(checkScene);
}

// --- creation and start --------------------------------------------------------------------------

void Gameplay::onCreate() {
  instance = this;
  GameObject::instantiate(*envirenoment);
}

void Gameplay::onStart() {
  const int level = LevelSelection::LevelNo;
  requestAd(&AdsManager::hideAllAdmobBanners);
  levels[level]->setActive(true);
  selectedPlayer().setActive(true);
  rcccamera->requireComponent<ChaseCamera>().setTarget(&selectedVehicle());
  placeAtStart(level);
  day();
  saved::runFirstRunSetup();
  if (level == 0) {
    startSequence("WAit");
  }
  if (level == 1) {
    Skip->setActive(false);
    ui->setActive(true);
  }
  requestAd(&AdsManager::showAdMobBannerTopRight);
}

void Gameplay::placeAtStart(int level) {
  placeAt(selectedPlayer(), *startposition[level]);
  placeAt(*TROLLY, *trollystart[level]);
  placeAt(*CRACTER, *MENSTPO[level]);
}

// --- intro ---------------------------------------------------------------------------------------

Sequence Gameplay::WAit() {
  ui->setActive(false);
  MUSIC[kIntroHidden]->setActive(false);
  onFootCanvas().setActive(false);
  controols->setActive(false);
  animations[kIntroAnimation]->setActive(true);
  co_await wait(kSkipShowsAfter);
  if (introOver_) {
    co_return;
  }

  Skip->setActive(true);
  co_await wait(kIntroEndsAfter);
  if (introOver_) {
    co_return;
  }

  onFootCanvas().setActive(true);
  MUSIC[kIntroHidden]->setActive(true);
  SKIP();
}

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

void Gameplay::day() {
  applyWeather(kDay);
}

void Gameplay::Andhi() {
  Inter();
  applyWeather(kStorm);
}

void Gameplay::rain() {
  Inter();
  applyWeather(kRain);
}

void Gameplay::Inter() {
  requestAd(&AdsManager::showAdmobInterstitial);
}

void Gameplay::directionaFAlse() {
  for (ObjectSlots array : kWeatherArrays) {
    for (const auto& object : this->*array) {
      object->setActive(false);
    }
  }
}

void Gameplay::applyWeather(int w) {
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

void Gameplay::CLICK() {
  CLICKSOUND->play();
}

void Gameplay::ONbgsound() {
  musicslider->setValue(1);
  MUSIC[kMusicOffIndicator]->setActive(false);
  BG_SOUND->setVolume(musicslider->value());
  prefs::setFloat(saved::kMusicVolume, 1);
}

void Gameplay::Bgsound() {
  prefs::setFloat(saved::kMusicVolume, 0);
  musicslider->setValue(0);
  MUSIC[kMusicOffIndicator]->setActive(true);
  BG_SOUND->setVolume(musicslider->value());
}

void Gameplay::GameSound() { saved::storeSoundVolume(*soundSlider); }

void Gameplay::Gamemuisc() {
  BG_SOUND->setVolume(saved::storeMusicVolume(*musicslider));
  MUSIC[kMusicOffIndicator]->setActive(BG_SOUND->volume() <= 0);
}

// --- shared helpers ------------------------------------------------------------------------------

void Gameplay::requestAd(void (AdsManager::*request)()) {
  if (AdsManager* ads = AdsManager::instance.get()) {
    (ads->*request)();
  }
}

GameObject& Gameplay::onFootCanvas() const {
  if (!Man::instance) {
    throw SceneFault("Man.instance: the scene has no on-foot character");
  }
  return *Man::instance->canves;
}

GameObject& Gameplay::selectedPlayer() const {
  return *players[VehicleSelectionN::_index];
}

VehicleController& Gameplay::selectedVehicle() const {
  return selectedPlayer().requireComponent<VehicleController>();
}

}  // namespace mh
