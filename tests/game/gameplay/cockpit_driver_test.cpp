// The cockpit's buttons, the turning sky and the scrolling textures on the real gameplay scene,
// driven from outside: the real binary under its automation driver.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/gameplay/scene_slots.h"
#include "support/gameplay_session.h"

namespace mh {
namespace {

using test::GameplaySession;
using test::json;
using test::kFrame;
using test::slot;

using scene_slots::kWiperIdle;
using scene_slots::kWiperPrompt;
using scene_slots::kWiperRunning;
using Shows = std::vector<std::pair<std::string, bool>>;

::testing::AssertionResult showsAsExpected(GameplaySession& c, const Shows& expected) {
  for (const auto& [ref, on] : expected) {
    if (c.shown(ref) != on)
      return ::testing::AssertionFailure() << ref << " should be " << (on ? "shown" : "hidden");
  }
  return ::testing::AssertionSuccess();
}

// --- the buttons that only show and hide
// ----------------------------------------------------------

TEST(CockpitThroughTheDriver, EachButtonShowsAndHidesItsIndicatorsAndLeavesTheVehicleAlone) {
  GameplaySession c;
  ASSERT_TRUE(c.start(1));
  // Slots no handler touches keep their scene state throughout.
  const Shows untouched = {{slot("GEAR", 1), c.shown(slot("GEAR", 1))},
                           {slot("INDICATUR", 0), c.shown(slot("INDICATUR", 0))},
                           {slot("INDICATUR", 1), c.shown(slot("INDICATUR", 1))}};
  const json vehicleBefore = c.get(slot("players", 0));

  auto lights = [](bool on) {
    Shows s;
    for (int k : {0, 1, 2, 3, 5, 6}) s.emplace_back(slot("headlight", k), on);
    s.emplace_back(slot("headlight", 7), !on);
    s.emplace_back(slot("headlight", 4), true);  // on with the lights, and left on after
    return s;
  };
  const std::vector<std::pair<const char*, Shows>> presses = {
      {"seatbelt", {{slot("setbelt", 1), true}, {slot("setbelt", 0), false}}},
      {"seatbelt1", {{slot("setbelt", 1), false}, {slot("setbelt", 0), true}}},
      {"GERAUP", {{slot("GEAR", 0), true}, {slot("GEAR", 3), true}, {slot("GEAR", 2), false}}},
      {"GEARDOWN", {{slot("GEAR", 0), false}, {slot("GEAR", 3), false}, {slot("GEAR", 2), true}}},
      {"INDI", {{slot("INDICATUR", 2), true}, {slot("INDICATUR", 3), false}}},
      {"INDI1", {{slot("INDICATUR", 2), false}, {slot("INDICATUR", 3), true}}},
      {"INDI2", {{slot("INDICATUR", 2), false}, {slot("INDICATUR", 3), false}}},
      {"INDI", {{slot("INDICATUR", 2), true}, {slot("INDICATUR", 3), false}}},
      {"IND3", {{slot("INDICATUR", 2), false}, {slot("INDICATUR", 3), false}}},
      {"lighti", lights(true)},
      {"LIGT2", lights(false)},
  };
  for (const auto& [handler, expected] : presses) {
    SCOPED_TRACE(handler);
    ASSERT_TRUE(c.call(std::string("Gameplay.") + handler));
    EXPECT_TRUE(showsAsExpected(c, expected));
    EXPECT_TRUE(showsAsExpected(c, untouched));
  }
  ASSERT_TRUE(c.call("Gameplay.Horn"));
  EXPECT_TRUE(c.get("Gameplay.horn")["playing"]);
  const json vehicleAfter = c.get(slot("players", 0));
  for (const char* key : {"drag", "kinematic", "engineRunning", "engineTorque", "maxSpeed"})
    EXPECT_EQ(vehicleAfter[key], vehicleBefore[key]) << key;
  EXPECT_EQ(c.finish(), 0) << c.log();
}

TEST(CockpitThroughTheDriver, TheEngineButtonHidesItselfShowsTheControlsAndStartsTheClock) {
  GameplaySession c;
  ASSERT_TRUE(c.start(1));
  EXPECT_FALSE(c.shown("Gameplay.controols"));
  ASSERT_TRUE(c.call("Gameplay.engin"));
  EXPECT_FALSE(c.shown("Gameplay.enginbutton"));
  EXPECT_TRUE(c.shown("Gameplay.controols"));
  EXPECT_TRUE(c.get("Gameplay.enginstart")["playing"]);
  ASSERT_TRUE(c.waitSeconds(1.5));
  ASSERT_TRUE(c.ok({{"op", "call"}, {"ref", "timer.CompleteGB"}}));
  EXPECT_EQ(c.get("timer.timeText[0]")["text"], "1.50s") << "measured from the engine button";
  EXPECT_EQ(c.finish(), 0) << c.log();
}

TEST(CockpitThroughTheDriver, TheInputChoiceSetsTheDrivingModeAtOnceAndStoresTheChoice) {
  struct Choice {
    const char* handler;
    const char* mode;
    const char* key;
    int stored;
  };
  GameplaySession c;
  ASSERT_TRUE(c.start(1));
  for (const Choice ch :
       {Choice{"Titlt3", "tilt", "MobileControl", 2}, Choice{"Steering", "wheel", "MyControl", 1},
        Choice{"Touch", "buttons", "MyControl", 0}}) {
    SCOPED_TRACE(ch.handler);
    ASSERT_TRUE(c.call(std::string("Gameplay.") + ch.handler));
    EXPECT_EQ(c.get("Controls.mode"), ch.mode);
    EXPECT_EQ(c.send({{"op", "prefs"}, {"get", ch.key}, {"type", "int"}})["value"], ch.stored);
  }
  EXPECT_EQ(c.finish(), 0) << c.log();
}

// --- the wipers
// ------------------------------------------------------------------------------------ With vehicle
// 3 selected, so that the wiper slots of the selected vehicle are the ones used, and the windscreen
// muddied by the puddle first.

Shows wipersRunning(int vehicle) {
  return {{slot("WiperOn", vehicle), true},
          {slot("WiperOff", vehicle), false},
          {slot("wiperbutton", kWiperRunning), true},
          {slot("wiperbutton", kWiperIdle), false},
          {slot("wiperbutton", kWiperPrompt), false}};
}

void splash(GameplaySession& c) {
  ASSERT_TRUE(c.ok({{"op", "teleport"}, {"ref", slot("players", 3)}, {"to", {{"tag", "GUP"}}}}));
  ASSERT_TRUE(c.ok({{"op", "step"}, {"frames", 2}}));
  ASSERT_TRUE(c.shown("Gameplay.IMAGE"));
  ASSERT_TRUE(c.shown(slot("wiperbutton", kWiperPrompt))) << "the prompt shows";
}

TEST(CockpitThroughTheDriver, AWiperRunSweepsForFourSecondsThenClearsTheWindscreenAndRestsNothing) {
  GameplaySession c;
  ASSERT_TRUE(c.start(1, 3));
  splash(c);
  ASSERT_TRUE(c.call("Gameplay.wiperOn"));
  EXPECT_TRUE(showsAsExpected(c, wipersRunning(3)));
  EXPECT_TRUE(c.shown("Gameplay.IMAGE"));
  ASSERT_TRUE(c.waitSeconds(4 - kFrame));
  EXPECT_TRUE(showsAsExpected(c, wipersRunning(3))) << "still sweeping just before 4 s";
  EXPECT_TRUE(c.shown("Gameplay.IMAGE"));
  ASSERT_TRUE(c.step());
  EXPECT_TRUE(showsAsExpected(c, {{"Gameplay.IMAGE", false},
                                  {slot("wiperbutton", kWiperIdle), true},
                                  {slot("wiperbutton", kWiperRunning), false},
                                  {slot("WiperOn", 3), false},
                                  {slot("WiperOff", 3), false}}))
      << "neither wiper object shows after a run on its own";
  EXPECT_TRUE(c.shown(slot("WiperOff", 0))) << "another vehicle's wipers are left alone";
  EXPECT_EQ(c.finish(), 0) << c.log();
}

TEST(CockpitThroughTheDriver, WipersOffRestsTheWipersAtOnceAndTheRunStillClearsAtFourSeconds) {
  GameplaySession c;
  ASSERT_TRUE(c.start(1, 3));
  splash(c);
  ASSERT_TRUE(c.call("Gameplay.wiperOn"));
  ASSERT_TRUE(c.waitSeconds(1));
  ASSERT_TRUE(c.call("Gameplay.wiperOff"));
  const Shows resting = {{slot("WiperOff", 3), true},
                         {slot("WiperOn", 3), false},
                         {slot("wiperbutton", kWiperIdle), true},
                         {slot("wiperbutton", kWiperPrompt), false},
                         {slot("wiperbutton", kWiperRunning), false}};
  EXPECT_TRUE(showsAsExpected(c, resting));
  EXPECT_TRUE(c.shown("Gameplay.IMAGE")) << "the windscreen is still dirty";
  ASSERT_TRUE(c.waitSeconds(3 - kFrame));
  EXPECT_TRUE(c.shown("Gameplay.IMAGE"));
  ASSERT_TRUE(c.step());
  EXPECT_FALSE(c.shown("Gameplay.IMAGE")) << "the run's end still comes at 4 s";
  EXPECT_TRUE(showsAsExpected(c, resting));
  EXPECT_EQ(c.finish(), 0) << c.log();
}

// --- sky and textures ---------------------------------------------------------------------------
// The gameplay scene turns its sky with one skyBox and scrolls the water of its rivers.

TEST(SceneryThroughTheDriver, TheSkyTurnsWithTheClockAndANewWeathersSkyTakesTheNextAngle) {
  GameplaySession c;
  ASSERT_TRUE(c.start(1));
  ASSERT_TRUE(c.ok({{"op", "get"}, {"ref", "skyBox"}})) << "the scene has a sky turner";
  const double rate = c.get("skyBox.repeatRate").get<double>();
  for (double seconds : {3.0, 5.0}) {
    ASSERT_TRUE(c.waitSeconds(seconds));
    const double now = c.get("Time.time").get<double>();
    const double angle = c.get("Scene.sky")["floats"]["_Rotation"].get<double>();
    // Recomputed every `repeatRate` seconds from the clock.
    EXPECT_NEAR(angle, now * rate, rate * (rate + kFrame)) << "at " << now;
  }
  ASSERT_TRUE(c.call("Gameplay.rain"));
  ASSERT_TRUE(c.ok({{"op", "step"}, {"frames", 3}}));
  const json sky = c.get("Scene.sky");
  EXPECT_EQ(sky["name"], "SkyRain");
  EXPECT_GT(sky["floats"]["_Rotation"].get<double>(), 0) << "the rain's sky turns too";
  EXPECT_EQ(c.finish(), 0) << c.log();
}

TEST(SceneryThroughTheDriver, AScrollingTextureMovesWithGameTime) {
  GameplaySession c;
  ASSERT_TRUE(c.start(1));
  ASSERT_TRUE(c.ok({{"op", "get"}, {"ref", "Animationtexture@0"}})) << "a surface scrolls";
  const json speed = c.get("Animationtexture@0.Animationspeed");
  const json start = c.get("Animationtexture@0.gameObject")["mainTextureOffset"];
  ASSERT_TRUE(c.waitSeconds(2));
  const json offset = c.get("Animationtexture@0.gameObject")["mainTextureOffset"];
  for (int axis = 0; axis < 2; ++axis) {
    EXPECT_NEAR(offset[axis].get<double>() - start[axis].get<double>(),
                2 * speed[axis].get<double>(), 1e-3)
        << "axis " << axis;
  }
  EXPECT_EQ(c.finish(), 0) << c.log();
}

}  // namespace
}  // namespace mh
