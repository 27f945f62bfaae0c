// The mission rules on the real gameplay scene, seen from outside: the real binary under its
// automation driver, the selected vehicle put into the level's trigger volumes with `teleport`
// and the frames stepped one by one. Every rule acts on the frame after its contact, so a
// check one frame after the teleport (the contact's frame) still finds the old state.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/gameplay/scene_slots.h"
#include "support/gameplay_session.h"

namespace mh {
namespace {

using scene_slots::kLevels;

using test::contains;
using test::GameplaySession;
using test::json;
using test::kFrame;
using test::slot;

constexpr int kFailurePanel = 4;     // `Gameplay.panels`
constexpr int kCompletionPanel = 1;  // `Gameplay.panels`

::testing::AssertionResult halted(const json& vehicle, double drag) {
  // The drag is a parameter because the halts differ: 25 in most tests here, but 60 at the attach
  // point of level 1.
  return contains(vehicle, {{"drag", drag}, {"engineRunning", false}});
}
::testing::AssertionResult released(const json& vehicle) {
  return contains(vehicle, {{"drag", 0.01}, {"engineRunning", true}});
}
/// Whether `object` stands where `marker` does, turned as it is.
::testing::AssertionResult atMarker(const json& object, const json& marker) {
  // The expected place is read from the running scene, so the tests hold no coordinates of their
  // own and still pass when a marker is moved.
  return contains(object, {{"position", marker["position"]}, {"rotation", marker["rotation"]}});
}

// --- the order of the rules and their one-frame delay ------------------------------------------

TEST(MissionsThroughTheDriver, EveryRuleActsOnTheFrameAfterItsContactNotInIt) {
  struct Row {
    const char* tag;
    // Built at run time, as the vehicle's part of the reference comes from the session.
    std::string ref;  // what the rule changes
    const char* key;
    // Held as JSON because the coin row compares texts and the other rows compare booleans.
    json before, after;
  };
  GameplaySession m;
  ASSERT_TRUE(m.start(0));
  // All rows run in one session, so their order counts. "enter" has to precede "pick", whose
  // destination it switches on, and "fail" comes last because its halt is not undone.
  const std::vector<Row> rows = {
      {"Coin", m.vehicleRef() + ":Player.cointext", "text", "10", "11"},
      {"Coinlast", "Gameplay.coinsss", "activeSelf", false, true},
      {"GUP", "Gameplay.IMAGE", "activeSelf", false, true},
      {"BAT", slot("animations", scene_slots::kBatCave), "activeSelf", false, true},
      {"BIRDS", slot("animations", kLevels[0].crossing), "activeSelf", false, true},
      {"enter", slot("Arrows1", 0), "activeSelf", false, true},
      // The attach point's script has switched the destination on.
      {"pick", slot("animations", kLevels[0].celebration), "activeSelf", false, true},
      {"fail", slot("panels", kFailurePanel), "activeSelf", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    // teleportInto only places the vehicle. The first step afterwards is the frame of the contact
    // and the second is the one in which the rule acts, so the coin's label reads "10", "10" and
    // then "11".
    ASSERT_TRUE(m.teleportInto(row.tag));
    // Without this check a value that was already in its final state would pass the last check for
    // nothing.
    EXPECT_EQ(m.get(row.ref)[row.key], row.before) << "before the contact";
    ASSERT_TRUE(m.step());
    EXPECT_EQ(m.get(row.ref)[row.key], row.before) << "in the contact's own frame";
    ASSERT_TRUE(m.step());
    EXPECT_EQ(m.get(row.ref)[row.key], row.after) << "on the frame after the contact";
  }
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// --- coins ---------------------------------------------------------------------------------------

TEST(MissionsThroughTheDriver, TheCoinLabelIsTheDigitOneFollowedByTheCountAndTheLastCoinLeavesIt) {
  GameplaySession m;
  ASSERT_TRUE(m.start(1));
  const std::string label = m.vehicleRef() + ":Player.cointext";
  EXPECT_EQ(m.get(label)["text"], "10") << "the scene's own text before the first coin";
  for (const char* text : {"11", "12", "13"}) {
    // The first coin still live is the next one along the road: the ones taken are disabled.
    ASSERT_TRUE(m.contact("Coin"));
    // contact() ends in the contact's own frame, so one more step is needed before the label
    // changes.
    ASSERT_TRUE(m.step());
    EXPECT_EQ(m.get(label)["text"], text);
  }
  // The three coins taken still answer to indices 0 to 2, so the objects stay in the scene. Their
  // colliders and their two child objects go off, and the sound can play on.
  for (int k = 0; k < 3; ++k) {
    const std::string coin = "tag:Coin@" + std::to_string(k);
    EXPECT_TRUE(contains(m.get(coin), {{"playing", true}, {"colliderEnabled", false}})) << coin;
    EXPECT_FALSE(m.shown(coin + "/0")) << coin;
    EXPECT_FALSE(m.shown(coin + "/1")) << coin;
  }
  EXPECT_TRUE(m.get("tag:Coin@3")["colliderEnabled"]) << "the fourth coin is still there";

  ASSERT_TRUE(m.contact("Coinlast"));
  EXPECT_FALSE(m.shown("Gameplay.coinsss"));
  ASSERT_TRUE(m.step());
  EXPECT_TRUE(m.shown("Gameplay.coinsss")) << "the bonus shows on the frame after the contact";
  EXPECT_TRUE(contains(m.get("tag:Coinlast@0"), {{"playing", true}, {"colliderEnabled", false}}));
  EXPECT_FALSE(m.shown("tag:Coinlast@0/0"));
  EXPECT_FALSE(m.shown("tag:Coinlast@0/1"));
  EXPECT_EQ(m.get(label)["text"], "13") << "the last coin is not counted";
  // The bonus appeared in the step above. Waiting one frame less than 2 s and then stepping once
  // pins the end to a single frame; the same pattern is used for the other timed waits here.
  ASSERT_TRUE(m.waitSeconds(2 - kFrame));
  EXPECT_TRUE(m.shown("Gameplay.coinsss")) << "still within its 2 s";
  ASSERT_TRUE(m.step());
  EXPECT_FALSE(m.shown("Gameplay.coinsss")) << "hidden 2 s after it showed";
  EXPECT_EQ(m.get(label)["text"], "13");
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// --- failure -------------------------------------------------------------------------------------

TEST(MissionsThroughTheDriver, AFailureZoneHaltsTheVehicleOnTheFailurePanelForGood) {
  GameplaySession m;
  ASSERT_TRUE(m.start(1));
  ASSERT_TRUE(m.call("Gameplay.engin"));
  // Lets some driving time pass before the contact, so that the time checked on the panel can
  // differ from "0.00s".
  ASSERT_TRUE(m.waitSeconds(2));
  ASSERT_TRUE(m.contact("fail"));
  EXPECT_FALSE(m.shown(slot("panels", kFailurePanel)));
  EXPECT_TRUE(m.vehicle()["engineRunning"]);
  ASSERT_TRUE(m.step());
  EXPECT_TRUE(m.shown(slot("panels", kFailurePanel)));
  EXPECT_TRUE(halted(m.vehicle(), 25));
  EXPECT_NE(m.get("TIMEEEFAIL.timeText")["text"], "0.00s") << "the time driven shows";
  EXPECT_FALSE(m.shown(slot("panels", kCompletionPanel)));
  // Nothing lets the vehicle go again.
  ASSERT_TRUE(m.waitSeconds(12));
  // Twelve seconds outlast both timed halts that the tests below expect on this level, 8 s at the
  // attach point and 10 s at the crossing, so a release by either timer would show here.
  EXPECT_TRUE(halted(m.vehicle(), 25));
  EXPECT_TRUE(m.shown(slot("panels", kFailurePanel)));
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// --- the bat cave and the windscreen splash, by level ------------------------------------------
// Only the first level has a bat cave and only the first two have the splash; on the others
// the first level's route is switched on beside their own, so that their vehicle can touch
// the same volumes.

class BatAndSplashByLevel : public testing::TestWithParam<int> {};

TEST_P(BatAndSplashByLevel, TheBatActsOnTheFirstLevelOnlyAndTheSplashOnTheFirstTwo) {
  const int level = GetParam();
  GameplaySession m;
  ASSERT_TRUE(m.start(level));
  if (level != 0) {
    ASSERT_TRUE(m.activate(slot("levels", 0), true));
  }
  ASSERT_TRUE(m.contact("BAT"));
  ASSERT_TRUE(m.step());
  // Compares with the level instead of expecting true, so levels 1 to 4 check that the same
  // contact does nothing.
  EXPECT_EQ(m.shown(slot("animations", scene_slots::kBatCave)), level == 0);

  ASSERT_TRUE(m.contact("GUP"));
  ASSERT_TRUE(m.step());
  const bool splashes = level <= 1;
  EXPECT_EQ(m.shown("Gameplay.IMAGE"), splashes);
  // The wiper buttons: prompt after a splash, idle as the level started otherwise.
  EXPECT_EQ(m.shown(slot("wiperbutton", scene_slots::kWiperIdle)), !splashes);
  // Together with the lines around it this demands exactly one of the three wiper buttons: the
  // prompt on levels 0 and 1, the idle one on levels 2 to 4.
  EXPECT_EQ(m.shown(slot("wiperbutton", scene_slots::kWiperPrompt)), splashes);
  EXPECT_FALSE(m.shown(slot("wiperbutton", scene_slots::kWiperRunning)));
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// The end of the range is exclusive, so this runs levels 0 to 4.
INSTANTIATE_TEST_SUITE_P(Levels, BatAndSplashByLevel, testing::Range(0, 5),
                         [](const testing::TestParamInfo<int>& p) {
                           // Names the case after its level, as in "Level3", so that one level can
                           // be picked with a test filter.
                           return "Level" + std::to_string(p.param);
                         });

// --- mud -----------------------------------------------------------------------------------------
// The vehicle is put into the mud without gravity and with no drag yet, so that in its first
// step there nothing changes its speed: the mud rule reads the speed it was given.

// The float nearest 5/3.6 m/s from above: the vehicle controller reads it as exactly 5 km/h.
constexpr double kFiveKmh = 1.388888955116272;
constexpr double kFivePointOneKmh = 5.1 / 3.6;

struct MudCase {
  int level;
  bool muddy;  // whether mud acts on this level
};
// GoogleTest finds this overload by the argument's type and prints the level in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MudCase& c, std::ostream* os) { *os << "level " << c.level; }

class MudByLevel : public testing::TestWithParam<MudCase> {};

// For each speed the vehicle enters the mud, stays one more step and leaves. Unlike the tagged
// contacts above, mud already shows its drag after the first step, while leaving it takes effect
// one frame after the exit.
TEST_P(MudByLevel, MudDragsAndSpraysAboveFiveKmhAndLeavingItLightensTheDrag) {
  const MudCase c = GetParam();
  GameplaySession m;
  ASSERT_TRUE(m.start(c.level));
  // Level 2 lays no mud of its own: the first level's patch is switched on for it, and the
  // level's own ground, whose hills stand where that road runs, is switched off.
  if (c.level >= 2) {
    ASSERT_TRUE(m.activate(slot("levels", 0), true));
    ASSERT_TRUE(m.activate(slot("levels", c.level) + "/Ground", false));
  }
  const std::string body = m.vehicleRef() + ":RigidBody";
  const std::string spray = m.vehicleRef() + ":Player.particalsmud[0]";
  ASSERT_TRUE(m.set(body + ".useGravity", false));

  struct Speed {
    double metresPerSecond;
    // The speed the vehicle should report for that velocity, used to check the input before the
    // rule's result.
    double kmh;
    bool sprays;  // on a muddy level
  };
  // Speeds with and without spray alternate, so a spray left as it was by the previous pass would
  // fail the next one. The last entry is 30 / 3.6, about 8.33 m/s.
  for (const Speed s : {Speed{kFiveKmh, 5.0, false}, Speed{kFivePointOneKmh, 5.1, true},
                        Speed{0, 0, false}, Speed{30 / 3.6, 30, true}}) {
    SCOPED_TRACE(s.kmh);
    // The previous pass leaves a drag of 0.1 on muddy levels. It has to go back to 0, or the speed
    // would drop before the rule reads it.
    ASSERT_TRUE(m.set(body + ".drag", 0));
    ASSERT_TRUE(m.teleportInto("mud", {0, 0, s.metresPerSecond}));
    ASSERT_TRUE(m.step());
    const json vehicle = m.vehicle();
    // An assertion rather than an expectation, because the results below mean nothing if the
    // vehicle did not arrive with the intended speed.
    ASSERT_TRUE(contains(vehicle, {{"speed", s.kmh}})) << "the speed the mud rule reads";
    if (s.kmh == 5) {
      // The boundary case holds only for exactly 5; a value slightly above it would belong to the
      // spraying side.
      ASSERT_EQ(vehicle["speed"].get<double>(), 5.0) << "exactly";
    }
    // Without mud the drag stays at the 0 set above, so this also shows that the level left it
    // alone.
    EXPECT_EQ(vehicle["drag"], c.muddy ? 2 : 0);
    EXPECT_EQ(m.shown(spray), c.muddy && s.sprays);
    // The drag is set again on every step in the mud.
    ASSERT_TRUE(m.set(body + ".drag", 0));
    ASSERT_TRUE(m.step());
    EXPECT_EQ(m.vehicle()["drag"], c.muddy ? 2 : 0);

    // Out of the mud: the exit's frame, then the frame after it.
    ASSERT_TRUE(m.ok({{"op", "teleport"},
                      {"ref", m.vehicleRef()},
                      {"to", slot("startposition", c.level)},
                      {"velocity", {0, 0, 0}}}));
    ASSERT_TRUE(m.step());
    // Still the value from inside the mud. Checking the exit's frame separately shows that the
    // lighter drag comes one frame later.
    EXPECT_EQ(m.vehicle()["drag"], c.muddy ? 2 : 0) << "in the exit's own frame";
    ASSERT_TRUE(m.step());
    EXPECT_TRUE(contains(m.vehicle(), {{"drag", c.muddy ? 0.1 : 0.0}}))
        << "on the frame after the exit";
    EXPECT_FALSE(m.shown(spray));
  }
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// Level 2 is the counterpart of the two muddy levels: it drives through the same patch and must
// show neither drag nor spray.
INSTANTIATE_TEST_SUITE_P(Levels, MudByLevel,
                         testing::Values(MudCase{0, true}, MudCase{1, true}, MudCase{2, false}),
                         [](const testing::TestParamInfo<MudCase>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

// --- power levels --------------------------------------------------------------------------------

TEST(MissionsThroughTheDriver, ThePowerButtonsOfAVehicleSetItsOwnControllerAndTheHigherAskForAnAd) {
  struct Press {
    const char* button;
    bool interstitial;
    double torque, maxSpeed;
    // The one slot that has to be on after the press; the loop below demands that the other two
    // are off.
    int highlight;  // `XBUTTON` slot
  };
  GameplaySession m;
  ASSERT_TRUE(m.throughTheMainMenu());
  // Drives vehicle 2, so that vehicle 0 can serve as the untouched one in the last check.
  ASSERT_TRUE(m.start(1, 2));
  // The lowest level is pressed last. Its 250 and 120 then have to replace the 320 and 270 of the
  // press before, and could not pass as values that were there from the start.
  for (const Press p : {Press{"Power2", true, 300, 150, 1}, Press{"Power3", true, 320, 270, 2},
                        Press{"Power1", false, 250, 120, 0}}) {
    SCOPED_TRACE(p.button);
    ASSERT_TRUE(m.waitSeconds(3));  // the interstitial shown before is replaced
    // Taken just before the click, so the query counts only the interstitials shown for this press
    // and not those of earlier rounds.
    const double t = m.now();
    ASSERT_TRUE(m.ok({{"op", "click"}, {"ref", m.vehicleRef() + "/PowerButtons/" + p.button}}));
    const json shows = m.send(
        {{"op", "ads"},
         {"requests", {{"since", t}, {"call", "show"}, {"format", "interstitial"}}}})["value"];
    EXPECT_EQ(shows.size(), p.interstitial ? 1u : 0u) << shows;
    EXPECT_TRUE(contains(m.vehicle(), {{"engineTorque", p.torque}, {"maxSpeed", p.maxSpeed}}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.shown(slot("XBUTTON", k)), k == p.highlight) << k;
    // Closes the advertisement before the next round. The lowest level shows none, so there is
    // nothing to close.
    if (p.interstitial) {
      ASSERT_TRUE(m.ok({{"op", "ads"}, {"close", true}}));
    }
  }
  // Its top speed of 110 differs from all three button levels, so a button that set the wrong
  // vehicle's controller would show here.
  EXPECT_TRUE(contains(m.get(slot("players", 0)), {{"engineTorque", 250}, {"maxSpeed", 110}}))
      << "the vehicle not in play keeps its designed power";
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// --- the coin pick-ups and the farm dog ----------------------------------------------------------

TEST(MissionsThroughTheDriver, APickUpShowsItsSparksAndGoesThreeSecondsLater) {
  GameplaySession m;
  ASSERT_TRUE(m.start(1));
  // The first pick-up of the level, named from the level so that it can be found once off.
  const std::string pickup = slot("levels", 1) + "/Roadside/Pickups/Pickup0";
  // Makes sure that both references name the same object, as the later checks switch from the
  // indexed one to the path.
  ASSERT_EQ(m.get("cons@0.gameObject")["path"], m.get(pickup)["path"]);
  EXPECT_FALSE(m.shown("cons@0.Particles"));
  ASSERT_TRUE(m.ok({{"op", "teleport"}, {"ref", m.vehicleRef()}, {"to", "cons@0"}}));
  // One step is enough here: the pick-up reacts in the first frame after the teleport, without the
  // extra frame the mission rules take.
  ASSERT_TRUE(m.step());
  EXPECT_FALSE(m.shown("cons@0.Coins"));
  EXPECT_TRUE(m.shown("cons@0.Particles"));
  EXPECT_TRUE(m.get("cons@0.sound")["playing"]);
  EXPECT_EQ(m.get("cons@0.Coin"), false);
  ASSERT_TRUE(m.waitSeconds(2));
  EXPECT_EQ(m.get("cons@0.Coin"), true) << "set 2 s after the pick-up";
  // Adds to the 2 s already waited, so this stands one frame before 3 s and the next step reaches
  // it.
  ASSERT_TRUE(m.waitSeconds(1 - kFrame));
  EXPECT_TRUE(m.shown(pickup)) << "still there just before 3 s";
  ASSERT_TRUE(m.step());
  EXPECT_FALSE(m.shown(pickup)) << "gone 3 s after the pick-up";
  EXPECT_FALSE(m.shown(pickup + "/Sparks"));
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// Watches the dog without moving the vehicle: it stands at first, starts between one and two
// seconds into the level, and is still running eight seconds later.
TEST(MissionsThroughTheDriver, TheFarmDogRunsOffWhenItsBallRollsPastAndKeepsRunning) {
  GameplaySession m;
  ASSERT_TRUE(m.start(1));
  const std::string dog = "cat@0.cati[0]";
  EXPECT_TRUE(
      contains(m.get(dog), {{"animator", {{"Walk", false}}}, {"pathFollowerEnabled", false}}));
  // Kept to show at the end that the dog really moved and did not just play its walking animation.
  const json stood = m.get(dog)["position"];
  // The ball, a "Coin"-tagged body, reaches the dog's watch a little after a second.
  ASSERT_TRUE(m.waitSeconds(1));
  EXPECT_FALSE(m.get(dog)["pathFollowerEnabled"]) << "the ball has not reached the watch yet";
  // Waits at most one second for the dog's path follower to switch on. A reply without a "value"
  // counts as false, so a failed request fails the check as well.
  EXPECT_TRUE(m.send({{"op", "wait"},
                      {"seconds", 1},
                      {"until", {{"ref", dog}, {"key", "pathFollowerEnabled"}, {"value", true}}}})
                  .value("value", false));
  EXPECT_TRUE(m.get(dog)["animator"]["Walk"]);
  ASSERT_TRUE(m.waitSeconds(8));
  EXPECT_TRUE(
      contains(m.get(dog), {{"animator", {{"Walk", true}}}, {"pathFollowerEnabled", true}}));
  EXPECT_FALSE(contains(m.get(dog), {{"position", stood}})) << "it went along its path";
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// --- the attach point
// ------------------------------------------------------------------------------

TEST(MissionsThroughTheDriver, TheFirstLevelsAttachPointHaltsThenParksWithTheCanvasStillOn) {
  // This level has two phases, unlike the others: the vehicle is halted for 1.5 s where it is and
  // then parked for 5 s, so it is released 6.5 s after the rule acts.
  GameplaySession m;
  ASSERT_TRUE(m.start(0));
  ASSERT_TRUE(m.contact("enter"));
  ASSERT_TRUE(m.step());
  const json marker = m.get(slot("attcheposition", 0));
  const int loading = kLevels[0].loading;
  // Halted, with the chase camera still on for 1.5 s.
  EXPECT_TRUE(halted(m.vehicle(), 25));
  EXPECT_FALSE(m.shown(slot("Arrows", 0)));
  EXPECT_TRUE(m.shown(slot("Arrows1", 0)));
  EXPECT_TRUE(m.shown(slot("saman", 0))) << "the cargo shows before the wait";
  EXPECT_FALSE(m.shown("Man.DoorExit"));
  EXPECT_FALSE(m.shown("Gameplay.controols"));
  EXPECT_TRUE(m.shown("Gameplay.rcccamera"));
  // In the first phase the vehicle is held by drag and a stopped engine alone; it becomes
  // kinematic when it is moved to the marker.
  EXPECT_FALSE(m.vehicle()["kinematic"]);
  ASSERT_TRUE(m.waitSeconds(1.5 - kFrame));
  EXPECT_TRUE(m.shown("Gameplay.rcccamera")) << "still on just before 1.5 s";
  EXPECT_FALSE(m.shown(slot("animations", loading)));

  // Then parked on the marker while the loading cut-scene runs for 5 s.
  ASSERT_TRUE(m.step());
  EXPECT_FALSE(m.shown("Gameplay.rcccamera"));
  EXPECT_TRUE(m.shown("Gameplay.rcccanves")) << "the vehicle's canvas stays on";
  EXPECT_TRUE(m.shown(slot("animations", loading)));
  EXPECT_TRUE(contains(m.vehicle(), {{"kinematic", true}}));
  EXPECT_TRUE(atMarker(m.vehicle(), marker));
  EXPECT_TRUE(halted(m.vehicle(), 25));
  ASSERT_TRUE(m.waitSeconds(5 - kFrame));
  EXPECT_FALSE(m.shown("Gameplay.rcccamera"));
  EXPECT_TRUE(halted(m.vehicle(), 25)) << "still halted just before the 5 s";
  // The trigger is still on while the vehicle is parked and goes off with the release, as the
  // check after the next step shows.
  EXPECT_TRUE(m.shown(slot("cubes", kLevels[0].attachTrigger)));

  ASSERT_TRUE(m.step());
  EXPECT_TRUE(released(m.vehicle()));
  EXPECT_FALSE(m.vehicle()["kinematic"]);
  EXPECT_FALSE(m.get("Gameplay.TROLLY")["kinematic"]) << "the trolley is simulated";
  EXPECT_TRUE(m.shown("Gameplay.rcccamera"));
  EXPECT_TRUE(m.shown("Gameplay.controols"));
  EXPECT_TRUE(m.shown("Man.DoorExit"));
  EXPECT_FALSE(m.shown(slot("animations", loading)));
  EXPECT_FALSE(m.shown(slot("cubes", kLevels[0].attachTrigger)))
      << "the attach point does not act again";
  EXPECT_TRUE(m.shown(slot("saman", 0)));
  EXPECT_EQ(m.finish(), 0) << m.log();
}

struct AttachRun {
  int level;
  // Passed to halted(), because level 1 brakes with 60 where the others use 25.
  double haltDrag;
  double seconds;    // how long the vehicle is held
  // Where this is false the cargo has to be absent during the wait; after the release it must show
  // on all these levels.
  bool cargoBefore;  // whether `saman[L]` shows before the wait
  bool hidesDoor;    // whether the get-out button is hidden during the wait
};
void PrintTo(const AttachRun& c, std::ostream* os) { *os << "level " << c.level; }

class AttachPointByLevel : public testing::TestWithParam<AttachRun> {};

// On these levels there is no first phase: the frame after the contact already parks the vehicle,
// starts the loading scene and hides both the camera and the vehicle's canvas. One step at the end
// of the wait undoes all of it.
TEST_P(AttachPointByLevel, TheVehicleIsParkedAndHeldWithTheViewHiddenThenReleased) {
  const AttachRun run = GetParam();
  const int level = run.level;
  const int loading = kLevels[level].loading;
  GameplaySession m;
  ASSERT_TRUE(m.start(level));
  ASSERT_TRUE(m.contact("enter"));
  EXPECT_TRUE(m.vehicle()["engineRunning"]) << "nothing in the contact's own frame";
  ASSERT_TRUE(m.step());
  EXPECT_TRUE(halted(m.vehicle(), run.haltDrag));
  EXPECT_TRUE(atMarker(m.vehicle(), m.get(slot("attcheposition", level))));
  EXPECT_FALSE(m.get("Gameplay.TROLLY")["kinematic"]) << "simulated before the wait";
  EXPECT_FALSE(m.shown(slot("Arrows", level)));
  EXPECT_TRUE(m.shown(slot("Arrows1", level)));
  EXPECT_EQ(m.shown(slot("saman", level)), run.cargoBefore);
  EXPECT_TRUE(m.shown(slot("animations", loading)));
  EXPECT_FALSE(m.shown("Gameplay.rcccamera"));
  EXPECT_FALSE(m.shown("Gameplay.rcccanves"));
  // Only level 1 hides the button, yet it must be on after the release in every case.
  EXPECT_EQ(m.shown("Man.DoorExit"), !run.hidesDoor);

  ASSERT_TRUE(m.waitSeconds(run.seconds - kFrame));
  EXPECT_TRUE(halted(m.vehicle(), run.haltDrag)) << "still held just before the wait ends";
  EXPECT_FALSE(m.shown("Gameplay.rcccamera"));
  EXPECT_TRUE(m.shown(slot("animations", loading)));

  ASSERT_TRUE(m.step());
  EXPECT_TRUE(released(m.vehicle()));
  EXPECT_TRUE(m.shown("Gameplay.rcccamera"));
  EXPECT_TRUE(m.shown("Gameplay.rcccanves"));
  EXPECT_TRUE(m.shown("Man.DoorExit"));
  EXPECT_FALSE(m.shown(slot("animations", loading)));
  EXPECT_TRUE(m.shown(slot("saman", level)));
  EXPECT_FALSE(m.shown(slot("cubes", kLevels[level].attachTrigger)))
      << "the attach point does not act again";
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// Level 0 is left to the test above because its sequence differs. As an example, level 4 is held
// for 10 s with drag 25, and its cargo appears only once the wait is over.
INSTANTIATE_TEST_SUITE_P(Levels, AttachPointByLevel,
                         testing::Values(AttachRun{1, 60, 8, true, true},
                                         AttachRun{2, 25, 8, true, false},
                                         AttachRun{3, 25, 5, true, false},
                                         AttachRun{4, 25, 10, false, false}),
                         [](const testing::TestParamInfo<AttachRun>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

// --- the destination
// ---------------------------------------------------------------------------------

struct DeliveryRun {
  int level;
  // One index for both lists, so vehicle and trolley are always expected in the same bay.
  int bay;              // `endposition` / `TROLLYPOSITION` slot: 0 the north depot, 1 the south
  bool staysAfterward;  // whether the celebration stays on behind the completion panel
};
void PrintTo(const DeliveryRun& c, std::ostream* os) { *os << "level " << c.level; }

class DestinationByLevel : public testing::TestWithParam<DeliveryRun> {};

// Checks the two moments of a delivery. Parking, sparkles, celebration and the change of sound
// come on the frame after the contact; the panel, the saved progress, the shown time and the muted
// listener come 4 s later.
TEST_P(DestinationByLevel, VehicleAndTrolleyAreParkedAtOnceAndTheLevelCompletesFourSecondsLater) {
  const DeliveryRun run = GetParam();
  const auto& slots = kLevels[run.level];
  const std::string key = "level" + std::to_string(run.level);
  GameplaySession m;
  ASSERT_TRUE(m.start(run.level));
  ASSERT_TRUE(m.call("Gameplay.engin"));
  // The destination goes live with the second leg's arrows.
  ASSERT_TRUE(m.activate(slot("Arrows1", run.level), true));
  ASSERT_TRUE(m.contact("pick"));
  ASSERT_TRUE(m.step());
  // Vehicle and trolley are both read after the same step, so neither may lag a frame behind the
  // other.
  const json vehicle = m.vehicle();
  const json trolley = m.get("Gameplay.TROLLY");
  EXPECT_TRUE(halted(vehicle, 25));
  EXPECT_TRUE(atMarker(vehicle, m.get(slot("endposition", run.bay))));
  EXPECT_TRUE(contains(vehicle, {{"kinematic", true}}));
  EXPECT_TRUE(atMarker(trolley, m.get(slot("TROLLYPOSITION", run.bay))));
  EXPECT_TRUE(contains(trolley, {{"kinematic", true}}));
  EXPECT_TRUE(m.shown(m.vehicleRef() + ":Player.PARTICLS[" + std::to_string(slots.sparkles) + "]"));
  EXPECT_TRUE(m.shown(slot("animations", slots.celebration)));
  EXPECT_TRUE(m.get("Gameplay.CELEBRATINGSOUND")["playing"]);
  EXPECT_FALSE(m.get("Gameplay.BG_SOUND")["playing"]);
  EXPECT_FALSE(m.shown(slot("panels", kCompletionPanel)));
  // Progress must not be saved early: until the panel shows, the stored value stays 0, and it is
  // read again one frame before the 4 s are over.
  EXPECT_EQ(m.prefsInt(key), 0) << "not written at the contact";

  ASSERT_TRUE(m.waitSeconds(4 - kFrame));
  EXPECT_FALSE(m.shown(slot("panels", kCompletionPanel))) << "not yet, just before 4 s";
  EXPECT_EQ(m.prefsInt(key), 0);
  EXPECT_EQ(m.get("timer.timeText[0]")["text"], "0.00s");

  ASSERT_TRUE(m.step());
  EXPECT_TRUE(m.shown(slot("panels", kCompletionPanel)));
  EXPECT_EQ(m.prefsInt(key), 1);
  EXPECT_NE(m.get("timer.timeText[0]")["text"], "0.00s") << "the time driven shows";
  EXPECT_EQ(m.get("AudioListener.volume"), 0);
  EXPECT_TRUE(halted(m.vehicle(), 25)) << "never released";
  // Level 0 switches its celebration off when the panel comes up; levels 1 to 4 leave it running.
  EXPECT_EQ(m.shown(slot("animations", slots.celebration)), run.staysAfterward);
  // Completing one level must write its own key alone, so the other four still read 0.
  for (int other = 0; other < 5; ++other) {
    if (other != run.level) {
      EXPECT_EQ(m.prefsInt("level" + std::to_string(other)), 0) << other;
    }
  }
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// Levels 0, 3 and 4 deliver to bay 0, levels 1 and 2 to bay 1.
INSTANTIATE_TEST_SUITE_P(Levels, DestinationByLevel,
                         testing::Values(DeliveryRun{0, 0, false}, DeliveryRun{1, 1, true},
                                         DeliveryRun{2, 1, true}, DeliveryRun{3, 0, true},
                                         DeliveryRun{4, 0, true}),
                         [](const testing::TestParamInfo<DeliveryRun>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

// --- the roadside cut-scene
// ------------------------------------------------------------------------

struct CrossingRun {
  int level;
  double seconds;
};
void PrintTo(const CrossingRun& c, std::ostream* os) { *os << "level " << c.level; }

class CrossingByLevel : public testing::TestWithParam<CrossingRun> {};

// The vehicle is stopped by drag and engine, and the camera and its canvas stay hidden until the
// level's own time is up. No marker is checked, as this rule is not expected to park it.
TEST_P(CrossingByLevel, TheVehicleStandsWithTheViewHiddenForTheLevelsWaitThenGoes) {
  const CrossingRun run = GetParam();
  const int animation = kLevels[run.level].crossing;
  GameplaySession m;
  ASSERT_TRUE(m.start(run.level));
  ASSERT_TRUE(m.contact("BIRDS"));
  EXPECT_FALSE(m.shown(slot("animations", animation))) << "nothing in the contact's frame";
  ASSERT_TRUE(m.step());
  EXPECT_TRUE(halted(m.vehicle(), 25));
  EXPECT_TRUE(m.shown(slot("animations", animation)));
  EXPECT_FALSE(m.shown("Gameplay.rcccamera"));
  EXPECT_FALSE(m.shown("Gameplay.rcccanves"));
  // The trigger goes off as soon as the rule acts, not at the release as at the first level's
  // attach point.
  EXPECT_FALSE(m.shown(slot("cubes", kLevels[run.level].crossingTrigger)))
      << "the trigger does not act again";

  // For level 2 this waits 28 s less one frame; the step below then reaches 28 s and must release
  // the vehicle.
  ASSERT_TRUE(m.waitSeconds(run.seconds - kFrame));
  EXPECT_TRUE(halted(m.vehicle(), 25)) << "still held just before the wait ends";
  EXPECT_TRUE(m.shown(slot("animations", animation)));
  EXPECT_FALSE(m.shown("Gameplay.rcccamera"));
  EXPECT_FALSE(m.shown("Gameplay.rcccanves"));

  ASSERT_TRUE(m.step());
  EXPECT_TRUE(released(m.vehicle()));
  EXPECT_FALSE(m.shown(slot("animations", animation)));
  EXPECT_TRUE(m.shown("Gameplay.rcccamera"));
  EXPECT_TRUE(m.shown("Gameplay.rcccanves"));
  EXPECT_EQ(m.finish(), 0) << m.log();
}

// The time differs on each level, from 10 s on level 1 to 28 s on level 2, so a single shared wait
// could not pass them all.
INSTANTIATE_TEST_SUITE_P(Levels, CrossingByLevel,
                         testing::Values(CrossingRun{0, 18}, CrossingRun{1, 10}, CrossingRun{2, 28},
                                         CrossingRun{3, 20}, CrossingRun{4, 15}),
                         [](const testing::TestParamInfo<CrossingRun>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace mh
