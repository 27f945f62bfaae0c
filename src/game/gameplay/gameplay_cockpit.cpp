// Gameplay: the cockpit's buttons (engine, seat belt, gears, indicators, head-lights, horn,
// wipers) and the choice of driving input. Apart from the engine button, which starts the
// completion timer and shows the driving controls, and the input choice, every handler only shows
// and hides objects and plays sounds; none touches the vehicle's physics.
#include "engine/core/describe.h"
#include "engine/core/instance.h"
#include "engine/physics/vehicle_input.h"
#include "engine/services/prefs.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/scene_slots.h"
#include "game/gameplay/timer.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh {
namespace {

using scene_slots::kWiperIdle, scene_slots::kWiperPrompt, scene_slots::kWiperRunning;

constexpr double kWiperRun = 4;           // s the wipers sweep before the windscreen is clear
constexpr int kBeltOff = 0, kBeltOn = 1;  // `setbelt`
constexpr int kLeftIndicator = 2, kRightIndicator = 3;  // `INDICATUR`
constexpr int kLightsOff = 7;                           // `headlight`
constexpr int kMobileControlTilt = 2;  // stored under "MobileControl" after choosing tilt

}  // namespace

void Gameplay::describeCockpit(Describe<Gameplay>& d) {
  d.handler("engin", &Gameplay::engin)
      .handler("seatbelt", &Gameplay::seatbelt)
      .handler("seatbelt1", &Gameplay::seatbelt1)
      .handler("GERAUP", &Gameplay::GERAUP)
      .handler("GEARDOWN", &Gameplay::GEARDOWN)
      .handler("INDI", &Gameplay::INDI)
      .handler("INDI1", &Gameplay::INDI1)
      .handler("INDI2", &Gameplay::INDI2)
      .handler("IND3", &Gameplay::IND3)
      .handler("lighti", &Gameplay::lighti)
      .handler("LIGT2", &Gameplay::LIGT2)
      .handler("Horn", &Gameplay::Horn)
      .handler("wiperOn", &Gameplay::wiperOn)
      .handler("wiperOff", &Gameplay::wiperOff)
      .handler("WIPERW", &Gameplay::WIPERW)
      .handler("Steering", &Gameplay::Steering)
      .handler("Touch", &Gameplay::Touch)
      .handler("Titlt3", &Gameplay::Titlt3);
  d.sequence("wiperOn1", &Gameplay::wiperOn1);
}

// --- engine ----------------------------------------------------------------------------------

void Gameplay::engin() {
  enginbutton->setActive(false);
  requireInstance<timer>().StartGB();
  enginstart->play();
  controols->setActive(true);
}

// --- seat belt, gears, indicators ------------------------------------------------------------

void Gameplay::seatbelt() {
  setbelt[kBeltOn]->setActive(true);
  setbelt[kBeltOff]->setActive(false);
}

void Gameplay::seatbelt1() {
  setbelt[kBeltOn]->setActive(false);
  setbelt[kBeltOff]->setActive(true);
}

// Slot 1 of the gear indicators belongs to the scene: no handler touches it.
void Gameplay::GERAUP() {
  GEAR[0]->setActive(true);
  GEAR[3]->setActive(true);
  GEAR[2]->setActive(false);
}

void Gameplay::GEARDOWN() {
  GEAR[0]->setActive(false);
  GEAR[3]->setActive(false);
  GEAR[2]->setActive(true);
}

void Gameplay::INDI() {
  INDICATUR[kLeftIndicator]->setActive(true);
  INDICATUR[kRightIndicator]->setActive(false);
}

void Gameplay::INDI1() {
  INDICATUR[kLeftIndicator]->setActive(false);
  INDICATUR[kRightIndicator]->setActive(true);
}

void Gameplay::INDI2() { INDICATUR[kRightIndicator]->setActive(false); }

void Gameplay::IND3() { INDICATUR[kLeftIndicator]->setActive(false); }

// --- head-lights and horn --------------------------------------------------------------------

void Gameplay::lighti() {
  for (int slot : {1, 0, 2, 5, 3, 4, 6}) headlight[slot]->setActive(true);
  headlight[kLightsOff]->setActive(false);
}

// Slot 4 stays as it was: the lights-off state leaves that lamp to the scene.
void Gameplay::LIGT2() {
  for (int slot : {1, 0, 2, 5, 3, 6}) headlight[slot]->setActive(false);
  headlight[kLightsOff]->setActive(true);
}

void Gameplay::Horn() { horn->play(); }

// --- wipers ----------------------------------------------------------------------------------

void Gameplay::wiperOn() { startSequence(&Gameplay::wiperOn1); }

// The windscreen button has no behaviour of its own; it sweeps the wipers like `wiperOn`.
void Gameplay::WIPERW() { wiperOn(); }

void Gameplay::wiperOff() {
  const int vehicle = VehicleSelectionN::_index;
  WiperOff[vehicle]->setActive(true);
  WiperOn[vehicle]->setActive(false);
  wiperbutton[kWiperRunning]->setActive(false);
  wiperbutton[kWiperIdle]->setActive(true);
  wiperbutton[kWiperPrompt]->setActive(false);
}

// The end of a run does not show the resting wipers again: after a run that `wiperOff` did not
// follow, neither wiper object of the vehicle shows. `wiperOff` does not cut a run short.
Sequence Gameplay::wiperOn1() {
  const int vehicle = VehicleSelectionN::_index;
  WiperOff[vehicle]->setActive(false);
  WiperOn[vehicle]->setActive(true);
  wiperbutton[kWiperRunning]->setActive(true);
  wiperbutton[kWiperIdle]->setActive(false);
  wiperbutton[kWiperPrompt]->setActive(false);
  co_await wait(kWiperRun);

  wiperbutton[kWiperRunning]->setActive(false);
  wiperbutton[kWiperIdle]->setActive(true);
  WiperOn[vehicle]->setActive(false);
  IMAGE->setActive(false);
}

// --- driving input ---------------------------------------------------------------------------
// The stored choices are written for the record; the mode itself lasts for the process.

void Gameplay::Steering() {
  prefs::setInt(saved::kMyControl, 1);
  controls::setMode(controls::Mode::wheel);
}

void Gameplay::Touch() {
  prefs::setInt(saved::kMyControl, 0);
  controls::setMode(controls::Mode::buttons);
}

void Gameplay::Titlt3() {
  prefs::setInt(saved::kMobileControl, kMobileControlTilt);
  controls::setMode(controls::Mode::tilt);
}

}  // namespace mh
