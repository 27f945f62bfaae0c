#include "game/shell/vehicle_selection_n.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "engine/services/app.h"
#include "engine/services/prefs.h"
#include "game/ads/ads_manager.h"
#include "game/shell/saved_settings.h"

namespace mh {
namespace {

std::string checkLists(const VehicleSelectionN& g) {
  const std::size_t count = g.Vehicle.size();
  if (g.Spec.size() < count) {
    return "Spec: expected one details display per vehicle (" + std::to_string(count) +
           "), found " + std::to_string(g.Spec.size());
  }
  if (g.VehiclePrice.size() < count) {
    return "VehiclePrice: expected one price per vehicle (" + std::to_string(count) + "), found " +
           std::to_string(g.VehiclePrice.size());
  }
  for (std::size_t i = 0; i < g.VehiclePrice.size(); ++i) {
    if (g.VehiclePrice[static_cast<long long>(i)] < 0) {
      return "VehiclePrice: entry " + std::to_string(i) + ": expected a price of 0 or more";
    }
  }
  return "";
}

// The congratulations panel and the model of a vehicle a reward has just unlocked.
void showUnlocked(VehicleSelectionN& garage, int vehicle) {
  garage.Panel[1]->setActive(true);
  if (vehicle < static_cast<int>(garage.Vehicle.size())) {
    garage.Vehicle[vehicle]->setActive(true);
  } else {
    log::error("VehicleSelectionN: the garage has no model for rewarded vehicle " +
               std::to_string(vehicle));
  }
}

}  // namespace

void VehicleSelectionN::describe(Describe<VehicleSelectionN>& d) {
  d.field("Panel", &VehicleSelectionN::Panel, 2)
      .filled()
      .field("Vehicle", &VehicleSelectionN::Vehicle, 1)
      .filled()
      .field("Spec", &VehicleSelectionN::Spec, 1)
      .filled()
      .field("VehiclePrice", &VehicleSelectionN::VehiclePrice, 1)
      .field("buyButton", &VehicleSelectionN::buyButton)
      .filled()
      .field("selectButton", &VehicleSelectionN::selectButton)
      .filled()
      .field("BUYAD", &VehicleSelectionN::BUYAD)
      .filled()
      .field("totalCoins", &VehicleSelectionN::totalCoins)
      .filled()
      .field("price", &VehicleSelectionN::price)
      .filled();
  d.handler("Left", &VehicleSelectionN::Left)
      .handler("Right", &VehicleSelectionN::Right)
      .handler("Buy", &VehicleSelectionN::Buy)
      .handler("Ok", &VehicleSelectionN::Ok)
      .handler("SelectVehicle", &VehicleSelectionN::SelectVehicle)
      .handler("Back", &VehicleSelectionN::Back)
      .handler("SetVehicle", &VehicleSelectionN::SetVehicle)
      .handler("BuyAd", &VehicleSelectionN::BuyAd)
      .handler("RewardedAddd", &VehicleSelectionN::RewardedAddd)
      .handler("Rewarrrdd", &VehicleSelectionN::Rewarrrdd);
  d.sequence("SorryAndCongPanel", &VehicleSelectionN::SorryAndCongPanel);
  d.instance(&VehicleSelectionN::instance);
  d.staticField("_index", &VehicleSelectionN::_index);
  d.check(checkLists);
}

void VehicleSelectionN::onStart() {
  instance = this;
  time::setTimeScale(1);
  _index = 0;
  app::setSleepTimeout(app::kNeverSleep);
  saved::markVehicleOwned(0);
  totalCoins->text = saved::coinText();
  if (saved::isSet(saved::kUnlockAllCars)) {
    for (int i = 0; i < static_cast<int>(Vehicle.size()); ++i) {
      saved::markVehicleOwned(i);
    }
  }
  SetVehicle();
}

void VehicleSelectionN::onUpdate() { totalCoins->text = saved::coinText(); }

void VehicleSelectionN::SetVehicle() {
  const bool owned = saved::vehicleOwned(_index);
  price->text = owned ? "0" : std::to_string(VehiclePrice[_index]);
  buyButton->setActive(!owned);
  BUYAD->setActive(!owned);
  selectButton->setActive(owned);
  totalCoins->text = saved::coinText();
  DisableAllVehicles();
  Vehicle[_index]->setActive(true);
  Spec[_index]->setActive(true);
}

void VehicleSelectionN::DisableAllVehicles() {
  for (int i = 0; i < static_cast<int>(Vehicle.size()); ++i) {
    Vehicle[i]->setActive(false);
    Spec[i]->setActive(false);
  }
}

void VehicleSelectionN::Left() {
  _index = _index <= 0 ? static_cast<int>(Vehicle.size()) - 1 : _index - 1;
  SetVehicle();
}

void VehicleSelectionN::Right() {
  _index = _index < static_cast<int>(Vehicle.size()) - 1 ? _index + 1 : 0;
  SetVehicle();
}

void VehicleSelectionN::Buy() {
  if (!saved::vehicleOwned(_index)) {
    if (saved::spendCoins(VehiclePrice[_index])) {
      saved::markVehicleOwned(_index);
      Panel[1]->setActive(true);
    } else {
      Panel[0]->setActive(true);
    }
  }
  startSequence(SorryAndCongPanel());
  SetVehicle();
}

Sequence VehicleSelectionN::SorryAndCongPanel() {
  co_await wait(0.5);
  Panel[0]->setActive(false);
  Panel[1]->setActive(false);
}

void VehicleSelectionN::Ok() {
  Panel[0]->setActive(false);
  Panel[1]->setActive(false);
}

void VehicleSelectionN::SelectVehicle() { scenes::load(saved::kLevelSelection); }

void VehicleSelectionN::Back() { scenes::load(saved::kMainMenu); }

void VehicleSelectionN::BuyAd() {
  saved::markVehicleOwned(_index);
  SetVehicle();
}

void VehicleSelectionN::RewardedAddd() {
  if (AdsManager::instance) {
    AdsManager::instance->ShowAdmobRewardedVideoAd();
  }
}

void VehicleSelectionN::Rewarrrdd() { log::info("garage"); }

void VehicleSelectionN::grantRewardedVehicle() {
  // The player earned the reward even when the garage has gone meanwhile; only the view
  // refresh needs a live garage.
  if (instance) {
    instance->BuyAd();
  } else {
    saved::markVehicleOwned(_index);
  }
}

void VehicleSelectionN::grantRewardedInterstitialVehicle() {
  const int vehicle = prefs::getInt(saved::kVehicleNo);
  if (vehicle < 0) {
    log::error("VehicleSelectionN: reward for vehicle " + std::to_string(vehicle) +
               " (\"VehicleNo\") ignored: vehicle numbers are 0 or more");
    return;
  }
  if (!saved::vehicleOwned(vehicle)) {
    saved::markVehicleOwned(vehicle);
    if (instance) {
      showUnlocked(*instance, vehicle);
    }
  }
  if (instance) {
    instance->SetVehicle();
  }
}

}  // namespace mh
