// The cockpit's buttons on the level controller: the engine button, the indicator pairs, the
// head-lights, the horn, the two wiper runs and the choice of driving input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/vehicle_input.h"
#include "engine/services/prefs.h"
#include "game/gameplay/mission_world.h"
#include "game/gameplay/scene_slots.h"
#include "game/gameplay/timer.h"

namespace mh {
namespace {

using test::MissionWorld;

bool on(const Handle<GameObject>& o) { return o->activeSelf(); }

TEST(Cockpit, TheEngineButtonHidesItselfStartsTheTimerAndShowsTheDrivingControls) {
  MissionWorld w;
  w.start(0);  // the intro leaves the driving controls off
  Gameplay& g = w.gameplay();
  ASSERT_FALSE(on(g.controols));
  w.runSeconds(1);
  EXPECT_FLOAT_EQ(timer::instance->timeTaken, 0) << "at rest until the engine button";
  g.engin();
  EXPECT_FALSE(on(g.enginbutton));
  EXPECT_TRUE(on(g.controols));
  EXPECT_TRUE(g.enginstart->isPlaying());
  EXPECT_TRUE(timer::instance->isTimerRunning);
  w.runSeconds(2);
  EXPECT_NEAR(timer::instance->timeTaken, 2, 1.5 / 60);
}

// A handler and the slots it leaves shown and hidden; a slot that no handler touches is set on
// beforehand and listed among the shown.
struct Press {
  void (Gameplay::*handler)();
  const char* name;
  std::vector<int> shown;
  std::vector<int> hidden;
};

void expectSlots(const Slots<Handle<GameObject>>& slots, const Press& p) {
  for (int s : p.shown) EXPECT_TRUE(slots[s]->activeSelf()) << p.name << ": slot " << s;
  for (int s : p.hidden) EXPECT_FALSE(slots[s]->activeSelf()) << p.name << ": slot " << s;
}

TEST(Cockpit, SeatBeltGearsAndIndicatorsShowTheirPairsAndLeaveTheUntouchedSlotsAlone) {
  MissionWorld w;
  w.start(2);
  Gameplay& g = w.gameplay();
  g.GEAR[1]->setActive(true);
  g.INDICATUR[0]->setActive(true);
  const std::pair<Slots<Handle<GameObject>>*, Press> presses[] = {
      {&g.setbelt, {&Gameplay::seatbelt, "seatbelt", {1}, {0}}},
      {&g.setbelt, {&Gameplay::seatbelt1, "seatbelt1", {0}, {1}}},
      {&g.GEAR, {&Gameplay::GERAUP, "GERAUP", {0, 3, 1}, {2}}},
      {&g.GEAR, {&Gameplay::GEARDOWN, "GEARDOWN", {2, 1}, {0, 3}}},
      {&g.INDICATUR, {&Gameplay::INDI, "INDI", {2, 0}, {3}}},
      {&g.INDICATUR, {&Gameplay::INDI1, "INDI1", {3, 0}, {2}}},
      {&g.INDICATUR, {&Gameplay::INDI2, "INDI2", {0}, {2, 3}}},
      {&g.INDICATUR, {&Gameplay::INDI, "INDI", {2}, {3}}},
      {&g.INDICATUR, {&Gameplay::IND3, "IND3", {0}, {2, 3}}},
  };
  for (const auto& [slots, press] : presses) {
    (g.*press.handler)();
    expectSlots(*slots, press);
  }
}

TEST(Cockpit, LightsOffLeavesSlot4OnAndShowsTheLightsOffObject) {
  MissionWorld w;
  w.start(2);
  Gameplay& g = w.gameplay();
  g.headlight[7]->setActive(true);
  g.lighti();
  expectSlots(g.headlight, {&Gameplay::lighti, "lighti", {0, 1, 2, 3, 4, 5, 6}, {7}});
  g.LIGT2();
  expectSlots(g.headlight, {&Gameplay::LIGT2, "LIGT2", {4, 7}, {0, 1, 2, 3, 5, 6}});
}

TEST(Cockpit, TheHornPlays) {
  MissionWorld w;
  w.start(2);
  w.gameplay().Horn();
  EXPECT_TRUE(w.gameplay().horn->isPlaying());
}

// --- wipers ----------------------------------------------------------------------------------

struct WiperState {
  bool moving, resting, idle, prompt, running, overlay;
};

WiperState wipers(MissionWorld& w, int vehicle) {
  Gameplay& g = w.gameplay();
  return {on(g.WiperOn[vehicle]),
          on(g.WiperOff[vehicle]),
          on(g.wiperbutton[scene_slots::kWiperIdle]),
          on(g.wiperbutton[scene_slots::kWiperPrompt]),
          on(g.wiperbutton[scene_slots::kWiperRunning]),
          on(g.IMAGE)};
}

void expectWipers(MissionWorld& w, int vehicle, WiperState e, const char* when) {
  const WiperState a = wipers(w, vehicle);
  EXPECT_EQ(a.moving, e.moving) << when << ": moving wipers";
  EXPECT_EQ(a.resting, e.resting) << when << ": resting wipers";
  EXPECT_EQ(a.idle, e.idle) << when << ": idle button";
  EXPECT_EQ(a.prompt, e.prompt) << when << ": prompt button";
  EXPECT_EQ(a.running, e.running) << when << ": running button";
  EXPECT_EQ(a.overlay, e.overlay) << when << ": windscreen overlay";
}

// The windscreen is dirtied as the mission rules do it: overlay and prompt.
void dirtyWindscreen(Gameplay& g) {
  g.IMAGE->setActive(true);
  g.wiperbutton[scene_slots::kWiperPrompt]->setActive(true);
  g.wiperbutton[scene_slots::kWiperIdle]->setActive(false);
}

TEST(Wipers, ARunSweepsFor4sThenClearsTheWindscreenAndShowsNeitherWiper) {
  MissionWorld w;
  w.start(1, MissionWorld::kPickup);
  Gameplay& g = w.gameplay();
  dirtyWindscreen(g);
  g.wiperOn();
  expectWipers(w, MissionWorld::kPickup, {true, false, false, false, true, true}, "running");
  EXPECT_TRUE(on(g.WiperOff[MissionWorld::kJeep])) << "the other vehicle's wipers are not touched";
  w.runSeconds(4 - 2.0 / 60);
  expectWipers(w, MissionWorld::kPickup, {true, false, false, false, true, true},
               "just before 4 s");
  w.runFrames(3);
  expectWipers(w, MissionWorld::kPickup, {false, false, true, false, false, false}, "after 4 s");
}

TEST(Wipers, OffWithinTheRunRestsTheWipersAtOnceAndTheRunStillClearsAt4s) {
  MissionWorld w;
  w.start(1);
  Gameplay& g = w.gameplay();
  dirtyWindscreen(g);
  g.wiperOn();
  w.runSeconds(1);
  g.wiperOff();
  expectWipers(w, MissionWorld::kJeep, {false, true, true, false, false, true}, "after off");
  w.runSeconds(3.1);
  expectWipers(w, MissionWorld::kJeep, {false, true, true, false, false, false}, "after 4 s");
}

TEST(Wipers, TwoRuns2sApartEachEndAtTheirOwn4s) {
  MissionWorld w;
  w.start(1);
  Gameplay& g = w.gameplay();
  dirtyWindscreen(g);
  g.wiperOn();
  w.runSeconds(2);
  g.WIPERW();  // the windscreen button sweeps like the wiper button
  w.runSeconds(2.1);
  expectWipers(w, MissionWorld::kJeep, {false, false, true, false, false, false}, "after 4 s");
  dirtyWindscreen(g);  // the second run's end clears the overlay again, not the prompt
  w.runSeconds(2);
  expectWipers(w, MissionWorld::kJeep, {false, false, true, true, false, false}, "after 6 s");
}

// --- driving input ---------------------------------------------------------------------------

TEST(Cockpit, TheInputChoiceSetsTheControlModeAtOnceAndStoresTheChoice) {
  MissionWorld w;
  w.start(2);
  Gameplay& g = w.gameplay();
  g.Steering();
  EXPECT_EQ(controls::mode(), controls::Mode::wheel);
  EXPECT_EQ(prefs::getInt("MyControl"), 1);
  g.Titlt3();
  EXPECT_EQ(controls::mode(), controls::Mode::tilt);
  EXPECT_EQ(prefs::getInt("MobileControl"), 2);
  EXPECT_EQ(prefs::getInt("MyControl"), 1);
  g.Touch();
  EXPECT_EQ(controls::mode(), controls::Mode::buttons);
  EXPECT_EQ(prefs::getInt("MyControl"), 0);
  EXPECT_EQ(prefs::getInt("MobileControl"), 2);
}

}  // namespace
}  // namespace mh
