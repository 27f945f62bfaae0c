// The mission rules on the vehicle: the rule chain and its one-frame delay, coins, failure
// zones, the bat and windscreen triggers, mud, the power levels, and the attach-point,
// destination and cut-scene scripts of levels 0 to 4.
#include "game/gameplay/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/services/prefs.h"
#include "engine/ui/text.h"
#include "game/gameplay/man.h"
#include "game/gameplay/mission_world.h"
#include "game/gameplay/scene_slots.h"
#include "game/gameplay/timer.h"

namespace mh {
namespace {

using scene_slots::kBatCave;
using scene_slots::kLevels;
using test::MissionWorld;

// The handle overload dereferences without a check, so the slot passed in must already refer to an
// object. The reference overload serves results of `*handle` and of `child()`.
bool on(const Handle<GameObject>& o) { return o->activeSelf(); }
bool on(const GameObject& o) { return o.activeSelf(); }

// Text, not a number: with no coins it reads "10", the digit 1 followed by the count 0, so one
// coin gives "11".
std::string coinLabel(MissionWorld& w) { return w.player().cointext->text; }

// --- the rule chain --------------------------------------------------------------------------

// What each rule shows first, to tell whether it has acted.
struct RuleCase {
  const char* volume;
  // Must be false in a freshly started level 0 and true once the rule has run. The chain test
  // relies on both when it checks that no other rule acted.
  std::function<bool(MissionWorld&)> acted;
};

// Each predicate looks at something no other rule in the list touches, which lets one contact be
// tested against the whole table. A new entry needs its own distinct sign, and that sign must be
// absent at the start of level 0.
std::vector<RuleCase> level0Rules() {
  return {
      {"Enter", [](MissionWorld& w) { return on(w.gameplay().Arrows1[0]); }},
      {"Pick", [](MissionWorld& w) { return on(w.gameplay().animations[kLevels[0].celebration]); }},
      {"Fail", [](MissionWorld& w) { return on(w.gameplay().panels[Gameplay::kFailurePanel]); }},
      {"Coin1", [](MissionWorld& w) { return coinLabel(w) != "10"; }},
      {"Birds", [](MissionWorld& w) { return on(w.gameplay().animations[kLevels[0].crossing]); }},
      {"Bat", [](MissionWorld& w) { return on(w.gameplay().animations[kBatCave]); }},
      {"Gup", [](MissionWorld& w) { return on(w.gameplay().IMAGE); }},
      {"CoinLast", [](MissionWorld& w) { return on(w.gameplay().coinsss); }},
  };
}

TEST(MissionRules, EveryRuleActsOnTheFrameAfterTheContactAndOnlyThatRule) {
  const auto rules = level0Rules();
  for (const RuleCase& rule : rules) {
    SCOPED_TRACE(rule.volume);
    // A fresh world for each rule, because what a rule switches on may stay on and would then
    // count as the next rule having acted.
    MissionWorld w;
    w.start(0);
    // `touch` stops in the frame of the contact, which is what makes the delay visible here. Tests
    // that use `contact` check effects straight after the call, so they rely on it having covered
    // that delay.
    w.touch(rule.volume);
    EXPECT_FALSE(rule.acted(w)) << "acted in the contact's own frame";
    w.runFrames(1);
    EXPECT_TRUE(rule.acted(w)) << "not acted on the next frame";
    for (const RuleCase& other : rules) {
      // Compares pointers, not text. That identifies a rule because both loops walk the same
      // vector and its literals all differ.
      if (other.volume != rule.volume) {
        EXPECT_FALSE(other.acted(w)) << other.volume << " acted too";
      }
    }
  }
}

TEST(MissionRules, TagsNoRuleNamesChangeNothing) {
  // "coin" differs from "Coin" only in case: tags compare exactly.
  for (const char* volume : {"Untagged", "Lowercase"}) {
    SCOPED_TRACE(volume);
    MissionWorld w;
    w.start(0);
    w.contact(volume);
    // A full second is far more than the one-frame delay, so a rule that matched wrongly would
    // have acted by now.
    w.runSeconds(1);
    for (const RuleCase& rule : level0Rules()) EXPECT_FALSE(rule.acted(w)) << rule.volume;
    EXPECT_TRUE(w.controller().engineRunning());
  }
}

TEST(MissionRules, OnLevelsWithoutAScriptOnlyTheCoinsAct) {
  MissionWorld w;
  // The script tables in this suite cover levels 0 to 4, so 5 is the first level with no attach,
  // destination or cut-scene script of its own.
  w.start(5);
  Gameplay& g = w.gameplay();
  for (const char* volume : {"Enter", "Pick", "Fail", "Birds", "Bat", "Gup"}) {
    w.contact(volume);
    w.runFrames(2);
    EXPECT_TRUE(w.controller().engineRunning()) << volume;
  }
  EXPECT_FALSE(on(g.panels[Gameplay::kFailurePanel]));
  EXPECT_FALSE(on(g.IMAGE));
  EXPECT_FALSE(on(g.animations[kBatCave]));
  // Attach scripts switch off the `Arrows` slot of their own level. Slot 4 still being on shows
  // that the contact with Enter did not fall back to the script of level 4.
  EXPECT_TRUE(on(g.Arrows[4]));
  w.contact("Coin1");
  EXPECT_EQ(coinLabel(w), "11");
  w.contact("CoinLast");
  EXPECT_TRUE(on(g.coinsss));
}

TEST(MissionRules, TheBatActsOnLevel0AndTheWindscreenOnLevels0And1Only) {
  for (int level : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE("level " + std::to_string(level));
    MissionWorld w;
    w.start(level);
    Gameplay& g = w.gameplay();
    w.contact("Bat");
    EXPECT_EQ(on(g.animations[kBatCave]), level == 0);
    w.contact("Gup");
    // The prompt and idle buttons are opposites: on levels 0 and 1 the prompt replaces idle, from
    // level 2 on idle stays. The running button is off in both cases, since nothing here presses
    // the wiper.
    const bool dirty = level <= 1;
    EXPECT_EQ(on(g.IMAGE), dirty);
    EXPECT_EQ(on(g.wiperbutton[scene_slots::kWiperPrompt]), dirty) << "prompt";
    EXPECT_EQ(on(g.wiperbutton[scene_slots::kWiperIdle]), !dirty) << "idle";
    EXPECT_FALSE(on(g.wiperbutton[scene_slots::kWiperRunning])) << "running";
  }
}

// --- coins -----------------------------------------------------------------------------------

TEST(Coins, TheLabelReadsTheDigit1FollowedByTheCount) {
  MissionWorld w;
  w.start(2);
  const std::pair<const char*, const char*> coins[] = {
      {"Coin1", "11"}, {"Coin2", "12"}, {"Coin3", "13"}};
  for (const auto& [coin, text] : coins) {
    w.contact(coin);
    EXPECT_EQ(coinLabel(w), text);
    // A taken coin is recognised by its disabled collider and its two hidden children, not by its
    // own active flag, because its sound has just begun to play on the same object.
    GameObject& c = w.volume(coin);
    EXPECT_TRUE(c.requireComponent<AudioSource>().isPlaying());
    EXPECT_FALSE(c.requireComponent<BoxCollider>().enabled());
    EXPECT_FALSE(on(c.child(0)));
    EXPECT_FALSE(on(c.child(1)));
  }
  // The count is 3 while the label reads "13"; code that needs the number must use `coinCount()`
  // and not parse the label.
  EXPECT_EQ(w.player().coinCount(), 3);
  EXPECT_EQ(prefs::getInt("TotalCash"), 0) << "the count is not a balance";
}

TEST(Coins, TheLastCoinPlaysAndHidesAndShowsTheCoinGroupFor2sWithoutCounting) {
  MissionWorld w;
  w.start(1);
  // One ordinary coin first, so that the unchanged "11" and count of 1 below prove the last coin
  // added nothing. From zero, a reset would look the same as not counting.
  w.contact("Coin1");
  w.contact("CoinLast");
  GameObject& last = w.volume("CoinLast");
  EXPECT_TRUE(last.requireComponent<AudioSource>().isPlaying());
  EXPECT_FALSE(last.requireComponent<BoxCollider>().enabled());
  EXPECT_FALSE(on(last.child(0)));
  EXPECT_FALSE(on(last.child(1)));
  EXPECT_EQ(coinLabel(w), "11");
  EXPECT_EQ(w.player().coinCount(), 1);
  EXPECT_TRUE(on(w.gameplay().coinsss));
  // Stops two frames short of the 2 s, at about 1.967 s, then the three frames below carry the
  // time to about 2.017 s. The switch-off is thus pinned to a window of a few frames.
  w.runSeconds(2 - 2.0 / 60);
  EXPECT_TRUE(on(w.gameplay().coinsss));
  w.runFrames(3);
  EXPECT_FALSE(on(w.gameplay().coinsss));
}

TEST(Coins, ACoinTouchedByTwoCollidersOfTheVehicleCountsOnce) {
  MissionWorld w;
  w.start(1, MissionWorld::kPickup);
  auto& probe = w.volume("Coin1").requireComponent<test::MissionContactProbe>();
  w.contact("Coin1");
  // Guards the premise: with a single entry the count would be 1 anyway and the test would prove
  // nothing. The second entry arrives although the first has already claimed the coin.
  ASSERT_EQ(probe.entries, 2) << "the pickup's body and bumper both touch the coin";
  EXPECT_EQ(w.player().coinCount(), 1);
  EXPECT_EQ(coinLabel(w), "11");
}

// --- failure ---------------------------------------------------------------------------------

TEST(FailureZone, HaltsTheVehicleAndShowsTheFailurePanelWithItsTimeForGood) {
  MissionWorld w;
  w.start(3);
  // Starts the engine explicitly, so that finding it off afterwards can only be the work of the
  // failure zone.
  w.controller().setEngineRunning(true);
  w.contact("Fail");
  Gameplay& g = w.gameplay();
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kHaltDrag);
  EXPECT_FALSE(w.controller().engineRunning());
  EXPECT_TRUE(on(g.panels[Gameplay::kFailurePanel]));
  EXPECT_NE(w.object("Canvas/FailureTime").requireComponent<Text>().text, "--");
  // Longer than the longest scripted wait in this suite, the 28 s cut-scene of level 2, so a late
  // release by any of those scripts would show up here.
  w.runSeconds(30);
  EXPECT_FALSE(w.controller().engineRunning()) << "nothing releases a failed vehicle";
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kHaltDrag);
}

TEST(FailureZone, ACutSceneEndingAfterTheFailureLeavesTheVehicleHalted) {
  MissionWorld w;
  w.start(1);
  w.contact("Birds");
  w.runSeconds(2);
  w.contact("Fail");
  // The crossing on level 1 lasts 10 s. Failing about 2 s in and running 10 s more passes its end,
  // so the closing step has run: it gives back the camera but must skip the release of engine and
  // drag.
  w.runSeconds(10);
  Gameplay& g = w.gameplay();
  EXPECT_FALSE(on(g.animations[kLevels[1].crossing])) << "the cut-scene has ended";
  EXPECT_TRUE(on(g.rcccamera));
  EXPECT_FALSE(w.controller().engineRunning());
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kHaltDrag);
}

// --- mud -------------------------------------------------------------------------------------

// Sets the vehicle moving at `kmh`, nudged by the last bits until its controller reads that
// speed exactly where a float of it exists.
void setSpeed(MissionWorld& w, float kmh) {
  // Dividing by 3.6 rounds, so 5 km/h becomes roughly 1.3889 m/s and may read back slightly off 5.
  // The loop below corrects this.
  float mps = kmh / 3.6f;
  w.body().setVelocity({0, 0, mps});
  // At most 16 steps, because some speeds may have no float that reads back exactly. The function
  // then returns with the closest region reached and reports nothing, so callers must check the
  // speed themselves.
  for (int i = 0; i < 16 && w.controller().speed() != kmh; ++i) {
    // Moves to the neighbouring float, upwards if the controller reads too slow and towards zero
    // if too fast. This assumes `kmh` is not negative.
    mps = std::nextafter(mps, w.controller().speed() < kmh ? 1e9f : 0.0f);
    w.body().setVelocity({0, 0, mps});
  }
}

TEST(Mud, DragIs2AtAnySpeedAndTheParticlesShowOnlyAbove5kmh) {
  MissionWorld w;
  w.start(0);
  w.touch("Mud");
  auto& mud = w.volume("Mud").requireComponent<BoxCollider>();
  GameObject& particles = *w.player().particalsmud[0];
  struct Case {
    float kmh;
    bool particles;
  };
  // The cases alternate between particles on and off, so each one has to change the state left by
  // the one before. A handler that only switched them on would fail at 5.
  for (const Case c : {Case{5.1f, true}, Case{5, false}, Case{30, true}, Case{0, false}}) {
    SCOPED_TRACE(c.kmh);
    // Clears the drag left by the previous case, so every pass proves that the handler sets it
    // again, even at standstill.
    w.body().setDrag(0);
    setSpeed(w, c.kmh);
    // At exactly 5 km/h the particles must be off, which tests that the comparison is strict. A
    // reading of 4.9999 would pass without testing that, hence the exact check for this case
    // alone.
    if (c.kmh == Player::kMudParticleSpeed) {
      ASSERT_EQ(w.controller().speed(), c.kmh) << "the threshold itself";
    }
    ASSERT_NEAR(w.controller().speed(), c.kmh, 1e-3);
    // Calls the handler directly instead of running frames, so physics and drag cannot alter the
    // speed between setting it and judging it.
    w.player().onTriggerStay(mud);
    EXPECT_FLOAT_EQ(w.body().drag(), Player::kMudDrag);
    EXPECT_EQ(on(particles), c.particles);
  }
}

TEST(Mud, DrivingThroughSlowsTheVehicleAndLeavingSetsDrag0Point1OneFrameLater) {
  MissionWorld w;
  w.start(1);
  // 8 m/s is 28.8 km/h, well above the 5 km/h particle threshold, so the particles still show
  // after drag has acted for three frames.
  physics::teleport(w.vehicle(), w.volume("Mud").position(), Quat{}, Vec3{0, 0, 8});
  w.runFrames(3);
  GameObject& particles = *w.player().particalsmud[0];
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kMudDrag);
  EXPECT_TRUE(on(particles)) << "29 km/h";
  w.leave("Mud");
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kMudDrag) << "in the frame of the exit";
  EXPECT_TRUE(on(particles));
  w.runFrames(1);
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kAfterMudDrag);
  EXPECT_FALSE(on(particles));
}

TEST(Mud, HasNoEffectFromLevel2On) {
  for (int level : {2, 4, 5}) {
    SCOPED_TRACE("level " + std::to_string(level));
    MissionWorld w;
    w.start(level);
    // 0.5 is neither the drag in mud, 2, nor the one set on leaving it, 0.1, so a write by either
    // handler would be noticed.
    w.body().setDrag(0.5f);
    physics::teleport(w.vehicle(), w.volume("Mud").position(), Quat{}, Vec3{0, 0, 8});
    w.runFrames(3);
    EXPECT_FLOAT_EQ(w.body().drag(), 0.5f);
    EXPECT_FALSE(on(*w.player().particalsmud[0]));
    w.leave("Mud");
    w.runFrames(2);
    EXPECT_FLOAT_EQ(w.body().drag(), 0.5f);
  }
}

// --- power levels ----------------------------------------------------------------------------

TEST(PowerLevels, EachSetsTorqueAndTopSpeedAndMovesTheHighlightTheTwoHigherBehindAnAd) {
  struct Case {
    const char* handler;
    void (Player::*press)();
    float torque, maxSpeed;
    int highlight, interstitials;
  };
  // Ordered from the highest level to the lowest in one world, so each press must lower the values
  // and move the highlight away from the slot lit before it.
  const Case cases[] = {{"Threex", &Player::Threex, 320, 270, 2, 1},
                        {"Twox", &Player::Twox, 300, 150, 1, 1},
                        {"OneX", &Player::OneX, 250, 120, 0, 0}};
  MissionWorld w;
  w.start(2);
  Gameplay& g = w.gameplay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    const double since = w.now();
    (w.player().*c.press)();
    EXPECT_FLOAT_EQ(w.controller().engineTorque(), c.torque);
    EXPECT_FLOAT_EQ(w.controller().maxSpeed(), c.maxSpeed);
    for (int slot = 0; slot < 3; ++slot)
      EXPECT_EQ(on(g.XBUTTON[slot]), slot == c.highlight) << slot;
    EXPECT_EQ(w.world().interstitialRequestsSince(since), c.interstitials);
  }
}

// The handlers find their controller on their own object. Pressing the pickup's while the jeep is
// selected gives the pickup 270 and leaves the jeep at 120.
TEST(PowerLevels, ActOnTheControllerBesideTheComponentNotOnTheSelectedVehicle) {
  MissionWorld w;
  w.start(2, MissionWorld::kJeep);
  GameObject& pickup = *w.gameplay().players[MissionWorld::kPickup];
  pickup.requireComponent<Player>().Threex();
  EXPECT_FLOAT_EQ(pickup.requireComponent<VehicleController>().maxSpeed(), 270);
  EXPECT_FLOAT_EQ(w.controller().maxSpeed(), 120) << "the jeep's own value";
}

// --- attach point ----------------------------------------------------------------------------

struct AttachCase {
  int level;
  float haltDrag;
  double wait;  // s from the script's first step to the release
  // Whether `saman` for the level is already on right after the contact. Level 4 is the exception,
  // where it is required only once the wait is over.
  bool cargoBeforeWait;
  // Whether the trolley's body is non-kinematic while the vehicle waits. Level 0 keeps it
  // kinematic until the release; in every case it is physical afterwards.
  bool trolleyPhysicalDuring;
  bool doorExitHidden;
};

const AttachCase kAttachCases[] = {
    {0, 25, 6.5, true, false, true}, {1, 60, 8, true, true, true},    {2, 25, 8, true, true, false},
    {3, 25, 5, true, true, false},   {4, 25, 10, false, true, false},
};

bool trolleyKinematic(MissionWorld& w) {
  return w.gameplay().TROLLY->requireComponent<RigidBody>().isKinematic();
}

TEST(AttachPoint, HaltsParksSwitchesTheArrowsAndReleasesWhenTheLevelsWaitEnds) {
  for (const AttachCase& c : kAttachCases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const auto& slots = kLevels[c.level];
    MissionWorld w;
    w.start(c.level);
    Gameplay& g = w.gameplay();
    // Switched on beforehand, so that level 0 hiding the controls can be told from controls that
    // were never shown.
    g.controols->setActive(true);
    w.contact("Enter");
    const double t0 = w.now();

    EXPECT_FLOAT_EQ(w.body().drag(), c.haltDrag);
    EXPECT_FALSE(w.controller().engineRunning());
    EXPECT_FALSE(on(g.Arrows[c.level]));
    EXPECT_TRUE(on(g.Arrows1[c.level]));
    EXPECT_FALSE(on(g.pkpoint[slots.attachBeacon]));
    EXPECT_EQ(on(*Man::instance->DoorExit), !c.doorExitHidden);
    EXPECT_EQ(on(g.saman[c.level]), c.cargoBeforeWait);
    EXPECT_EQ(on(g.controols), c.level != 0) << "only level 0 hides the driving controls";
    const GameObject& marker = *g.attcheposition[c.level];
    // Level 0 parks the vehicle after 1.5 s as a kinematic body; the others place it at once
    // and let it settle on its wheels.
    if (c.level != 0) test::expectNear(w.vehicle().position(), marker.position(), "attach marker");

    // Just past the 1.5 s after which level 0 parks the vehicle and changes camera, so from here
    // one set of checks fits all levels.
    w.runSeconds(1.6);
    if (c.level == 0) test::expectNear(w.vehicle().position(), marker.position(), "attach marker");
    EXPECT_TRUE(on(g.animations[slots.loading]));
    EXPECT_FALSE(on(g.rcccamera));
    EXPECT_EQ(on(g.rcccanves), c.level == 0) << "level 0 keeps the vehicle's canvas";
    EXPECT_EQ(w.body().isKinematic(), c.level == 0);
    EXPECT_EQ(!trolleyKinematic(w), c.trolleyPhysicalDuring);

    // Subtracts the time already spent, so the stop is two frames before the release whatever ran
    // earlier. For level 0 that is 6.5 - 1.6 - 0.033, about 4.87 s more.
    w.runSeconds(c.wait - (w.now() - t0) - 2.0 / 60);
    EXPECT_FALSE(w.controller().engineRunning()) << "just before the end of the wait";
    w.runFrames(3);
    EXPECT_TRUE(w.controller().engineRunning());
    EXPECT_FLOAT_EQ(w.body().drag(), Player::kReleaseDrag);
    EXPECT_FALSE(w.body().isKinematic());
    EXPECT_FALSE(trolleyKinematic(w));
    EXPECT_FALSE(on(g.animations[slots.loading]));
    EXPECT_TRUE(on(g.rcccamera));
    EXPECT_TRUE(on(g.rcccanves));
    EXPECT_TRUE(on(g.controols));
    EXPECT_TRUE(on(*Man::instance->DoorExit));
    EXPECT_TRUE(on(g.saman[c.level]));
    for (int cube : {scene_slots::kObjectiveHint, slots.attachTrigger})
      EXPECT_FALSE(on(g.cubes[cube])) << "cubes " << cube;
    EXPECT_TRUE(w.world().ads().errors().empty()) << "no step was abandoned";
  }
}

TEST(AttachPoint, Level0KeepsTheChaseCameraForTheFirst1Point5s) {
  MissionWorld w;
  w.start(0);
  Gameplay& g = w.gameplay();
  w.contact("Enter");
  w.runSeconds(1.5 - 2.0 / 60);
  EXPECT_TRUE(on(g.rcccamera));
  EXPECT_FALSE(w.body().isKinematic());
  // The trigger volume outlives the parking, so during the wait it can still be entered, and a
  // second contact starts a second run.
  EXPECT_TRUE(on(g.cubes[kLevels[0].attachTrigger])) << "switched off only at the release";
  w.runFrames(3);
  EXPECT_FALSE(on(g.rcccamera));
  EXPECT_TRUE(w.body().isKinematic());
}

TEST(AttachPoint, TwoContactsRunTheScriptTwiceAndEachReleasesAtItsOwnEnd) {
  MissionWorld w;
  w.start(3);
  w.contact("Enter");
  const double t0 = w.now();
  w.runSeconds(2);
  w.contact("Enter");  // parked at the attach marker, the vehicle had left the volume
  // Measured from the first contact: its release is due at 5 s, while the second run, begun just
  // after 2 s, is not due until just after 7 s.
  w.runSeconds(5.1 - (w.now() - t0));
  EXPECT_TRUE(w.controller().engineRunning()) << "the first run's release at 5 s";
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kReleaseDrag);
  // Halts the vehicle by hand. It is already released at this point, so without this the second
  // release would change nothing the test could see.
  w.controller().setEngineRunning(false);
  w.body().setDrag(Player::kHaltDrag);
  w.runSeconds(2);
  EXPECT_TRUE(w.controller().engineRunning()) << "the second run's own release";
  EXPECT_FLOAT_EQ(w.body().drag(), Player::kReleaseDrag);
  EXPECT_TRUE(w.world().ads().errors().empty());
}

// --- destination -----------------------------------------------------------------------------

struct DestinationCase {
  int level;
  int marker;           // `endposition` / `TROLLYPOSITION` slot: 0 the north depot, 1 the south
  bool replaysLoading;  // whether the attach point's cut-scene shows again with the celebration
};

const DestinationCase kDestinationCases[] = {
    {0, 0, false}, {1, 1, false}, {2, 1, true}, {3, 0, false}, {4, 0, false},
};

TEST(Destination, ParksBothAtTheirMarkersCelebratesAndCompletesTheLevel4sLater) {
  for (const DestinationCase& c : kDestinationCases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const auto& slots = kLevels[c.level];
    std::vector<int> animations{slots.celebration};
    // Only level 2 replays the loading scene, so its list has two entries and both are held to the
    // same checks below.
    if (c.replaysLoading) animations.push_back(slots.loading);
    MissionWorld w;
    w.start(c.level);
    Gameplay& g = w.gameplay();
    const std::string key = "level" + std::to_string(c.level);
    w.contact("Pick");
    const double t0 = w.now();

    EXPECT_FALSE(w.controller().engineRunning());
    test::expectNear(w.vehicle().position(), g.endposition[c.marker]->position(), "vehicle");
    test::expectNear(g.TROLLY->position(), g.TROLLYPOSITION[c.marker]->position(), "trolley");
    EXPECT_TRUE(w.body().isKinematic());
    EXPECT_TRUE(trolleyKinematic(w));
    EXPECT_TRUE(g.CELEBRATINGSOUND->isPlaying());
    EXPECT_FALSE(g.BG_SOUND->isPlaying());
    EXPECT_TRUE(on(*w.player().PARTICLS[slots.sparkles]));
    for (int a : animations) EXPECT_TRUE(on(g.animations[a])) << "animations " << a;
    EXPECT_FALSE(on(g.pkpoint[slots.dropPoint]));
    EXPECT_FALSE(on(g.panels[Gameplay::kMissionPanel]));
    EXPECT_FALSE(on(g.controols));
    EXPECT_FALSE(on(*Man::instance->DoorExit));

    w.runSeconds(4 - 2.0 / 60);
    EXPECT_FALSE(on(g.panels[Gameplay::kCompletionPanel])) << "at " << w.now() - t0;
    EXPECT_EQ(prefs::getInt(key), 0) << "the key is written at completion, not at the contact";
    // Advances frame by frame to find when the panel really appears, giving up at 4.1 s. The check
    // that follows allows one and a half frames, 0.025 s, either side of 4 s.
    w.runFrames(1);
    while (!on(g.panels[Gameplay::kCompletionPanel]) && w.now() - t0 < 4.1) w.runFrames(1);
    EXPECT_NEAR(w.now() - t0, 4, 1.5 / 60);
    EXPECT_EQ(prefs::getInt(key), 1);
    // Completion records only the level just played: finishing level 3 sets "level3" to 1 and
    // leaves "level4" at 0.
    EXPECT_EQ(prefs::getInt("level" + std::to_string(c.level + 1)), 0);
    EXPECT_EQ(w.object("Canvas/CompletionTime").requireComponent<Text>().text,
              level_time::label(timer::instance->timeTaken));
    EXPECT_FLOAT_EQ(audio::listenerVolume(), 0) << "muted in the frame of the completion";
    w.runFrames(1);
    EXPECT_FLOAT_EQ(audio::listenerVolume(), prefs::getFloat("Volume")) << "restored a frame later";
    // Level 0 switches its celebration off on completion, whereas the other levels leave theirs
    // showing behind the completion panel.
    for (int a : animations) EXPECT_EQ(on(g.animations[a]), c.level != 0) << "animations " << a;
    w.runSeconds(20);
    EXPECT_FALSE(w.controller().engineRunning()) << "never released";
    EXPECT_TRUE(w.world().ads().errors().empty()) << "no step was abandoned";
  }
}

TEST(Destination, TheMissionPanelIsSwitchedOnAndOffWithinTheStep) {
  MissionWorld w;
  w.start(3);
  GameObject& panel = *w.gameplay().panels[Gameplay::kMissionPanel];
  // The panel is off again before the test can look, so its final state cannot tell a brief
  // activation from none. The probe, added before the contact, counts it.
  auto& probe = panel.addComponent<test::MissionContactProbe>();
  w.contact("Pick");
  EXPECT_EQ(probe.enables, 1) << "what the panel's activation starts still runs";
  EXPECT_FALSE(on(panel));
}

// --- cut-scenes on the route -----------------------------------------------------------------

struct CutSceneCase {
  int level;
  double wait;
  // Can name more than the current level: level 2 also switches off the trigger of level 1, and
  // level 3 that of level 2.
  std::vector<int> triggersOff;  // the levels whose crossing trigger goes off
};

const CutSceneCase kCutSceneCases[] = {
    {0, 18, {0}}, {1, 10, {1}}, {2, 28, {2, 1}}, {3, 20, {2, 3}}, {4, 15, {4}},
};

TEST(CutScene, HoldsTheVehicleWithTheViewHiddenForTheLevelsWait) {
  for (const CutSceneCase& c : kCutSceneCases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const int animation = kLevels[c.level].crossing;
    MissionWorld w;
    w.start(c.level);
    Gameplay& g = w.gameplay();
    w.contact("Birds");
    const double t0 = w.now();
    EXPECT_FLOAT_EQ(w.body().drag(), Player::kHaltDrag);
    EXPECT_FALSE(w.controller().engineRunning());
    EXPECT_TRUE(on(g.animations[animation]));
    EXPECT_FALSE(on(g.rcccamera));
    EXPECT_FALSE(on(g.rcccanves));
    for (int level : c.triggersOff)
      EXPECT_FALSE(on(g.cubes[kLevels[level].crossingTrigger])) << "level " << level;

    // Two frames before the end, then three frames across it. For level 0 the checks fall at about
    // 17.97 s and 18.02 s, so both an early and a late release fail.
    w.runSeconds(c.wait - 2.0 / 60);
    EXPECT_FALSE(w.controller().engineRunning()) << "at " << w.now() - t0;
    EXPECT_FALSE(on(g.rcccamera));
    w.runFrames(3);
    EXPECT_TRUE(w.controller().engineRunning());
    EXPECT_FLOAT_EQ(w.body().drag(), Player::kReleaseDrag);
    EXPECT_FALSE(on(g.animations[animation]));
    EXPECT_TRUE(on(g.rcccamera));
    EXPECT_TRUE(on(g.rcccanves));
    EXPECT_TRUE(w.world().ads().errors().empty()) << "no step was abandoned";
  }
}

}  // namespace
}  // namespace mh
