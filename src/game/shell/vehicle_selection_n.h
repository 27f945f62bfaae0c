#pragma once
// The garage: the player browses the vehicles one at a time, buys a locked one with coins
// or unlocks it with a rewarded video, and picks an owned one to drive. The garage scene
// holds one, and so does the main menu's play panel.
//
// The displayed vehicle is the cross-scene `_index`, which the gameplay scene drives; the
// balance and the ownership live in the preference store, so a reload always comes back to
// vehicle 0 with the stored ownership. Vehicle index i is the same vehicle in `Vehicle`,
// `Spec`, `VehiclePrice`, the key "Vehicle" + i and the gameplay scene's vehicle list (the
// scenes' generator writes all of them from one list).

#include <string>

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class VehicleSelectionN final : public Component {
 public:
  static void describe(Describe<VehicleSelectionN>& d);

  // --- browsing ---------------------------------------------------------------------------
  /// The previous vehicle, wrapping from the first to the last.
  void Left();
  /// The next vehicle, wrapping from the last to the first.
  void Right();
  /// Refreshes the whole view for `_index`: price, buttons, balance, the one model and
  /// details shown. The ad manager's rewards call it too.
  void SetVehicle();

  // --- buying -----------------------------------------------------------------------------
  /// Buys the displayed vehicle when it is locked and affordable (congratulations panel),
  /// or shows the not-enough-coins panel; both panels go again 0.5 s later.
  void Buy();
  /// Hides both panels.
  void Ok();
  /// Asks the ad manager for a rewarded video; an earned reward arrives through BuyAd.
  void RewardedAddd();
  /// The reward of a rewarded video: the displayed vehicle becomes owned, the view refreshes.
  void BuyAd();
  /// Writes "garage" to the log.
  void Rewarrrdd();

  // --- leaving ----------------------------------------------------------------------------
  /// Loads the level selection. Only an owned vehicle shows the select button.
  void SelectVehicle();
  /// Loads the main menu.
  void Back();

  // --- rewards arriving from the ad manager ---------------------------------------------------
  /// The reward of a rewarded video, whether or not a garage is loaded: vehicle `_index`
  /// becomes owned, and the live garage, if any, refreshes its view.
  static void grantRewardedVehicle();
  /// The reward of a rewarded interstitial: vehicle "VehicleNo" becomes owned if it is not
  /// (the live garage then shows its congratulations panel and that model), and the live
  /// garage, if any, refreshes its view.
  static void grantRewardedInterstitialVehicle();

  /// Before the first frame: becomes `instance`, time scale 1, shows vehicle 0, vehicle 0
  /// owned (every vehicle with "UnlockAllCars"), the screen never sleeps.
  void onStart() override;
  /// Every frame: the balance label.
  void onUpdate() override;

  // --- scene data (designer fields, in this order) ----------------------------------------------
  Slots<Handle<GameObject>> Panel;    ///< 0: not enough coins; 1: congratulations
  Slots<Handle<GameObject>> Vehicle;  ///< display model per vehicle; its length is the count
  Slots<Handle<GameObject>> Spec;     ///< details display per vehicle
  Slots<int> VehiclePrice;            ///< price per vehicle, coins, 0 or more
  Handle<GameObject> buyButton;       ///< shown only while a locked vehicle is displayed
  Handle<GameObject> selectButton;    ///< shown only while an owned vehicle is displayed
  Handle<GameObject> BUYAD;           ///< watch-a-video button, shown with `buyButton`
  Handle<Text> totalCoins;            ///< the balance
  Handle<Text> price;                 ///< price of the displayed vehicle, "0" when owned

  /// The displayed and selected vehicle; 0 at every garage start, read by the gameplay scene.
  inline static int _index = 0;
  /// The garage that started last; empty once its scene is gone.
  inline static Handle<VehicleSelectionN> instance;

 private:
  void DisableAllVehicles();
  /// Waits 0.5 s, then hides both panels; repeated taps run side by side.
  Sequence SorryAndCongPanel();
};

}  // namespace mh
