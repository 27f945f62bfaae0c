#include "game/shell/level_selection.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/shell/saved_settings.h"

namespace mh {
namespace {

std::string checkButtons(const LevelSelection& s) {
  for (std::size_t i = 0; i < s.LevelButton.size(); ++i) {
    const GameObject* button = s.LevelButton.items()[i].get();
    if (button && button->childCount() == 0) {
      return "LevelButton: entry " + std::to_string(i) + ": " + button->path() +
             " needs its lock overlay as first child";
    }
  }
  return "";
}

void unlock(GameObject& button) {
  button.requireComponent<Button>().interactable = true;
  button.child(0).setActive(false);
}

}  // namespace

void LevelSelection::describe(Describe<LevelSelection>& d) {
  d.field("LevelButton", &LevelSelection::LevelButton)
      .filled()
      .carries<Button>()
      .field("Loading", &LevelSelection::Loading)
      .filled()
      .field("totalCoins", &LevelSelection::totalCoins)
      .filled();
  d.handler("SelectLevel", &LevelSelection::SelectLevel).handler("Back", &LevelSelection::Back);
  d.sequence("Next_Scene", &LevelSelection::Next_Scene);
  d.staticField("LevelNo", &LevelSelection::LevelNo);
  d.check(checkButtons);
}

void LevelSelection::onStart() {
  totalCoins->text = saved::coinText();
  time::setTimeScale(1);
  for (int i = 0; i < static_cast<int>(LevelButton.size()); ++i) {
    if (saved::levelCompleted(i)) {
      unlock(*LevelButton[i]);
    }
  }
}

void LevelSelection::onUpdate() { totalCoins->text = saved::coinText(); }

void LevelSelection::SelectLevel(int LevelS) {
  if (LevelS < 0) {
    log::error("LevelSelection.SelectLevel: level " + std::to_string(LevelS) +
               " refused: levels are numbered from 0");
    return;
  }
  time::setTimeScale(1);
  Loading->setActive(true);
  LevelNo = LevelS;
  startSequence(&LevelSelection::Next_Scene);
}

Sequence LevelSelection::Next_Scene() {
  co_await wait(0.2);
  if (AdsManager::instance) {
    AdsManager::instance->showAdmobInterstitial();
  }
  co_await wait(0.5);
  if (AdsManager::instance) {
    AdsManager::instance->hideAllAdmobBanners();
  }
  co_await wait(0.5);
  scenes::load(saved::kGameplay);
}

void LevelSelection::Back() { scenes::load(saved::kGarage); }

}  // namespace mh
