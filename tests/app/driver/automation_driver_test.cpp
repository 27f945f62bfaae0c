// The automation driver: the real binary driven through its standard input and output on the
// test scenes of tests/assets/automation, and the driver in-process where a test needs a
// component of its own (handler arguments and faults, statics, trigger contacts). The test
// scenes' truck is their own, not a vehicle of the garage: the driver is what is under test.
#include "app/driver/automation_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/driver/value_reader.h"
#include "engine/core/describe.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/sdk/ad_service.h"
#include "engine/sdk/internal/simulated_ad_network.h"
#include "engine/ui/text.h"
#include "support/driver_process.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;
using test::contains;
using test::DriverProcess;
using test::isError;

// --- the real binary -------------------------------------------------------------------------

struct Exchange {
  const char* command;
  const char* reply;  // what the reply must hold
};

TEST(AutomationDriver, AnswersEachGoodCommandOnTheYard) {
  // In order: later lines see what earlier ones did.
  const Exchange kTable[] = {
      {R"({"op":"get","ref":"Scene.active"})",
       R"({"ok":true,"value":{"name":"Yard","buildIndex":0}})"},
      {R"({"op":"get","ref":"Text@0"})",
       R"({"ok":true,"value":{"name":"Title","path":"Canvas/Title","parent":"Canvas","text":"Yard",
           "childCount":0,"tag":"Untagged","active":true,"activeSelf":true}})"},
      // The inactive shed is skipped when counting tags.
      {R"({"op":"get","ref":"tag:Cargo@1"})",
       R"({"value":{"name":"Crate 2","position":[-3,0.5,-2]}})"},
      {R"({"op":"get","ref":"tag:Cargo@0"})",
       R"({"value":{"path":"Crate","childCount":2,"rotation":[0,90,0],"rendererEnabled":true,
           "mainTextureOffset":[0.5,0.25],"animator":{"open":false,"shaking":false}}})"},
      {R"({"op":"get","ref":"tag:Cargo@0/Lid"})",
       R"({"value":{"path":"Crate/Lid","position":[3,1,-2]}})"},
      {R"({"op":"get","ref":"tag:Cargo@0/1:Text.text"})", R"({"value":"Fragile"})"},
      {R"({"op":"get","ref":"MeshRenderer.material"})",
       R"({"value":{"name":"Mud","floats":{"_Glossiness":0.25}}})"},
      {R"({"op":"get","ref":"Scene.sky"})",
       R"({"value":{"name":"Dusk","floats":{"_Rotation":30}}})"},
      {R"({"op":"get","ref":"Slider.gameObject"})", R"({"value":{"value":0.5,"min":0,"max":2}})"},
      {R"({"op":"get","ref":"Button@0.onClick[0]"})",
       R"({"value":{"target":"Music","component":"AudioSource","handler":"Play"}})"},
      {R"({"op":"get","ref":"Button@1.interactable"})", R"({"value":false})"},
      {R"({"op":"get","ref":"AudioSource.gameObject"})",
       R"({"value":{"playing":false,"volume":0.5,"playCount":0}})"},
      // Buttons, handlers and the slider reach the music's Play handler.
      {R"({"op":"click","ref":"tag:UI@0"})", R"({"ok":true})"},
      {R"({"op":"get","ref":"AudioSource.gameObject"})",
       R"({"value":{"playing":true,"playCount":1}})"},
      {R"({"op":"call","ref":"AudioSource.Pause"})", R"({"ok":true})"},
      {R"({"op":"call","ref":"Button@0.click"})", R"({"ok":true,"value":true})"},
      {R"({"op":"get","ref":"AudioSource.gameObject"})",
       R"({"value":{"playing":true,"playCount":2}})"},
      {R"({"op":"call","ref":"AudioSource.Pause"})", R"({"ok":true})"},
      {R"({"op":"set","ref":"Slider.gameObject","value":1.5})", R"({"ok":true})"},
      {R"({"op":"get","ref":"Slider.gameObject"})", R"({"value":{"value":1.5}})"},
      {R"({"op":"get","ref":"AudioSource.gameObject"})", R"({"value":{"playing":true}})"},
      // Fields, lists and statics.
      {R"({"op":"set","ref":"Text@0.text","value":"Go"})", R"({"ok":true})"},
      {R"({"op":"get","ref":"Text@0.text"})", R"({"value":"Go"})"},
      {R"({"op":"set","ref":"AudioSource.volume","value":0.8})", R"({"ok":true})"},
      {R"({"op":"get","ref":"AudioSource.volume"})", R"({"value":0.8})"},
      {R"({"op":"set","ref":"Animator.parameters","value":["a","b","c"]})", R"({"ok":true})"},
      {R"({"op":"get","ref":"Animator.parameters"})", R"({"value":["a","b","c"]})"},
      {R"({"op":"set","ref":"Animator.parameters[1]","value":"wobble"})", R"({"ok":true})"},
      {R"({"op":"get","ref":"Animator.parameters[1]"})", R"({"value":"wobble"})"},
      {R"({"op":"set","ref":"AudioListener.volume","value":0.3})", R"({"ok":true})"},
      {R"({"op":"get","ref":"AudioListener.volume"})", R"({"value":0.3})"},
      {R"({"op":"set","ref":"Screen.sleepTimeout","value":"never"})", R"({"ok":true})"},
      {R"({"op":"get","ref":"Screen.sleepTimeout"})", R"({"value":"never"})"},
      {R"({"op":"set","ref":"Screen.sleepTimeout","value":30})", R"({"ok":true})"},
      {R"({"op":"get","ref":"Screen.sleepTimeout"})", R"({"value":30})"},
      {R"({"op":"set","ref":"Controls.mode","value":"tilt"})", R"({"ok":true})"},
      {R"({"op":"get","ref":"Controls.mode"})", R"({"value":"tilt"})"},
      {R"({"op":"get","ref":"App.openedUrls"})", R"({"value":[]})"},
      {R"({"op":"get","ref":"App.quitRequested"})", R"({"value":false})"},
      // Objects switched on and off as game code does.
      {R"({"op":"activate","ref":"tag:Cargo@0/Lid","value":false})", R"({"ok":true})"},
      {R"({"op":"get","ref":"MeshRenderer.gameObject/Lid"})",
       R"({"value":{"active":false,"activeSelf":false}})"},
      {R"({"op":"activate","ref":"MeshRenderer.gameObject/0","value":true})", R"({"ok":true})"},
      {R"({"op":"get","ref":"MeshRenderer.gameObject/Lid"})", R"({"value":{"active":true}})"},
      // The preference store.
      {R"({"op":"prefs","set":"coins","type":"int","value":250})", R"({"ok":true})"},
      {R"({"op":"prefs","get":"coins","type":"int"})", R"({"value":250})"},
      {R"({"op":"prefs","set":"sound","type":"float","value":0.75})", R"({"ok":true})"},
      {R"({"op":"prefs","get":"sound","type":"float"})", R"({"value":0.75})"},
      {R"({"op":"prefs","get":"never written","type":"int"})", R"({"value":0})"},
      // The app, frames, the log and scenes.
      {R"({"op":"app","event":"background"})", R"({"ok":true})"},
      {R"({"op":"app","event":"foreground"})", R"({"ok":true})"},
      {R"({"op":"step","frames":3})", R"({"ok":true})"},
      {R"({"op":"log","since":1e9})", R"({"value":[]})"},
      {R"({"op":"load","scene":"track"})", R"({"ok":true,"scene":"Track","buildIndex":1})"},
      {R"({"op":"get","ref":"Scene.active"})", R"({"value":{"name":"Track","buildIndex":1}})"},
      {R"({"op":"load","scene":"Yard"})", R"({"scene":"Yard","buildIndex":0})"},
      {R"({"op":"get","ref":"Text@0.text"})", R"({"value":"Yard"})"},
      // Statics survive the load.
      {R"({"op":"get","ref":"AudioListener.volume"})", R"({"value":0.3})"},
  };
  DriverProcess driver;
  for (const Exchange& e : kTable) {
    const json reply = driver.send(e.command);
    EXPECT_TRUE(contains(reply, json::parse(e.reply), "reply")) << "to " << e.command;
    EXPECT_EQ(reply.value("ok", false), true) << e.command << " -> " << reply;
  }
  const json log = driver.send(R"({"op":"log"})");
  ASSERT_TRUE(log["value"].is_array());
  ASSERT_FALSE(log["value"].empty());
  EXPECT_TRUE(contains(log["value"][0], {{"level", "info"}})) << log;
  EXPECT_TRUE(log["value"][0]["text"].is_string() && log["value"][0]["t"].is_number());

  EXPECT_TRUE(contains(driver.send(R"({"op":"quit"})"), {{"ok", true}}));
  EXPECT_FALSE(driver.readLine()) << "nothing follows the reply to quit";
  EXPECT_EQ(driver.waitForExit(), 0);
}

TEST(AutomationDriver, AnswersEachBadCommandWithAnErrorAndChangesNothing) {
  struct Refusal {
    const char* command;
    const char* code;
    const char* error;  // what the error must say
  };
  const Refusal kTable[] = {
      {"not json", "parse_error", "not valid JSON"},
      {"", "parse_error", "not valid JSON"},
      {"[1, 2]", "bad_field", "expected a JSON object"},
      {R"({"frames":1})", "bad_field", "missing field \"op\""},
      {R"({"op":7})", "bad_field", "op: expected a string"},
      {R"({"op":"fly"})", "unknown_op", "unknown op \"fly\"; the ops are load, step"},
      {R"({"op":"step"})", "bad_field", "step: missing field \"frames\""},
      {R"({"op":"step","frames":"3"})", "bad_field", "step: frames: expected a whole number"},
      {R"({"op":"step","frames":-1})", "bad_field", "step: frames: expected a whole number"},
      {R"({"op":"step","frames":18446744073709551615})", "limit",
       "step: frames: at most 1000000 frames"},
      {R"({"op":"step","frames":1,"fast":true})", "bad_field",
       "step: unknown field \"fast\" (it takes frames)"},
      {R"({"op":"quit","now":true})", "bad_field", "quit: unknown field \"now\" (it takes none)"},
      {R"({"op":"get"})", "bad_field", "get: missing field \"ref\""},
      {R"({"op":"get","ref":""})", "bad_field", "empty ref"},
      {R"({"op":"get","ref":"Nope.x"})", "bad_field", "unknown component class \"Nope\""},
      {R"({"op":"get","ref":"Text"})", "ambiguous_ref",
       "2 Text are on objects active in the hierarchy: say which with Text@N"},
      {R"({"op":"get","ref":"Text@9"})", "no_such_ref",
       "there are 2 Text on objects active in the hierarchy"},
      {R"({"op":"get","ref":"Text@x"})", "bad_field", "expected an instance number after '@'"},
      {R"({"op":"get","ref":"Text@0.txt"})", "bad_field",
       "Text has no field or handler \"txt\" (it has: text, fontSize, color"},
      {R"({"op":"get","ref":"Button@0.onClick[4]"})", "no_such_ref",
       "slot 4 is outside Button.onClick, which has 1 slot"},
      {R"({"op":"get","ref":"Button@0.onClick[0"})", "bad_field", "expected ']' after the slot"},
      {R"({"op":"get","ref":"Text@0.text[0]"})", "bad_field", "Text.text is not a list of slots"},
      {R"({"op":"get","ref":"Button@0.click"})", "bad_field", "is a handler: use the call command"},
      {R"({"op":"get","ref":"tag:Cargo@5"})", "no_such_ref",
       "there are 2 object(s) active in the hierarchy tagged \"Cargo\""},
      {R"({"op":"get","ref":"tag:Cargo"})", "bad_field", "expected tag:T@N"},
      {R"({"op":"get","ref":"tag:Cargo@0/7"})", "no_such_ref",
       "child 7 is outside Crate, which has 2 children"},
      {R"({"op":"get","ref":"tag:Cargo@0/Door"})", "no_such_ref",
       "Crate has no child named \"Door\""},
      {R"({"op":"get","ref":"tag:Cargo@0:Slider.value"})", "no_such_ref",
       "object Crate has no Slider"},
      {R"({"op":"get","ref":"tag:Cargo@0.name"})", "bad_field",
       "names an object: use tag:Cargo@0:Type.field"},
      {R"({"op":"get","ref":"Time.speed"})", "bad_field",
       "Time has these statics: timeScale, time"},
      {R"({"op":"get","ref":"Time.time.x"})", "bad_field", "nothing may follow a static"},
      {R"({"op":"get","ref":"Text@0#"})", "bad_field", "unexpected '#' after \"Text@0\""},
      {R"({"op":"call","ref":"AudioSource.Stop"})", "bad_field",
       "AudioSource has no field or handler \"Stop\""},
      {R"({"op":"call","ref":"AudioSource.Play","arg":3})", "bad_field",
       "AudioSource.Play takes no argument"},
      {R"({"op":"call","ref":"AudioSource.volume"})", "bad_field",
       "AudioSource.volume is not a handler"},
      {R"({"op":"set","ref":"Text@0.text","value":5})", "bad_field",
       "set: Text@0.text: expected a string, found 5"},
      {R"({"op":"set","ref":"Text@0.text"})", "bad_field", "set: missing field \"value\""},
      {R"({"op":"set","ref":"Animator.parameters","value":["a",1]})", "bad_field",
       "entry 1: expected a string"},
      {R"({"op":"set","ref":"Time.time","value":3})", "bad_field", "set: Time.time is read only"},
      {R"({"op":"set","ref":"Time.timeScale","value":-1})", "bad_field",
       "expected a time scale from 0 to 100"},
      {R"({"op":"set","ref":"AudioListener.volume","value":2})", "bad_field",
       "expected a volume from 0 to 1"},
      {R"({"op":"set","ref":"Controls.mode","value":"joystick"})", "bad_field",
       "expected \"buttons\", \"tilt\" or \"wheel\""},
      {R"({"op":"set","ref":"Screen.sleepTimeout","value":-5})", "bad_field",
       "expected \"never\" or a whole number of seconds"},
      {R"({"op":"set","ref":"Slider.gameObject","value":"half"})", "bad_field",
       "set: value: expected a number for the slider"},
      {R"({"op":"set","ref":"tag:Cargo@0","value":1})", "bad_field",
       "names an object without a slider"},
      {R"({"op":"click","ref":"tag:UI@1"})", "failed",
       "click: the button Canvas/Locked is not interactable"},
      {R"({"op":"click","ref":"Text@0.gameObject"})", "bad_field",
       "click: object Canvas/Title has no Button"},
      {R"({"op":"activate","ref":"Text@0","value":false})", "bad_field",
       "names a component: use Text@0.gameObject"},
      {R"({"op":"activate","ref":"Text@0.gameObject","value":"no"})", "bad_field",
       "activate: value: expected true or false"},
      {R"({"op":"load","scene":"Nowhere"})", "bad_field",
       "no scene named \"Nowhere\" in the build list (it has Yard, Track, Broken)"},
      {R"({"op":"load","scene":"Broken"})", "failed", "Sign: Text: unknown field \"txt\""},
      {R"({"op":"prefs","get":"coins"})", "bad_field", "prefs: missing field \"type\""},
      {R"({"op":"prefs","get":"a","set":"b","type":"int"})", "bad_field",
       "give either \"get\" or \"set\""},
      {R"({"op":"prefs","get":"a","type":"double"})", "bad_field",
       "type: expected \"int\" or \"float\""},
      {R"({"op":"prefs","set":"coins","type":"int","value":1.5})", "bad_field",
       "value: expected a whole number"},
      {R"({"op":"prefs","set":"coins","type":"int","value":4294967296})", "bad_field",
       "value: expected a whole number"},
      {R"({"op":"prefs","get":"coins","type":"int","value":3})", "bad_field",
       "\"value\" goes with \"set\""},
      {R"({"op":"wait","seconds":-1})", "bad_field", "wait: seconds: expected a number from 0"},
      {R"({"op":"wait","seconds":1,"until":{"ref":"Nope.x","value":1}})", "bad_field",
       "unknown component class \"Nope\""},
      {R"({"op":"wait","seconds":1,"until":{"ref":"Text@0.text"}})", "bad_field",
       "until: expected {\"ref\""},
      {R"({"op":"wait","seconds":1,"until":{"ref":"Text@0.text","value":1,"for":2}})", "bad_field",
       "until: unknown field \"for\""},
      {R"({"op":"teleport","ref":"tag:Cargo@0","to":{"tag":"nothing"}})", "no_such_ref",
       "no enabled trigger volume tagged \"nothing\""},
      {R"({"op":"teleport","ref":"tag:Cargo@0","to":[1,2]})", "bad_field",
       "teleport: to: expected [x, y, z]"},
      {R"({"op":"teleport","ref":"tag:Cargo@0","to":[1,2,3],"rotation":"up"})", "bad_field",
       "teleport: rotation: expected [x, y, z]"},
      {R"({"op":"drive","ref":"Text@0","throttle":1})", "bad_field",
       "drive: object Canvas/Title has no VehicleController"},
      {R"({"op":"ads"})", "bad_field", "ads: give one of fill, latency, requests"},
      {R"({"op":"ads","fill":"all","latency":1})", "bad_field", "found fill and latency"},
      {R"({"op":"ads","fill":"banners"})", "bad_field", "unknown format \"banners\""},
      {R"({"op":"ads","latency":-0.5})", "bad_field", "ads: latency: expected a number from 0"},
      {R"({"op":"ads","requests":{"call":"fetch"}})", "bad_field",
       "call: expected initialize, load, show, hide or destroy"},
      {R"({"op":"ads","requests":{"when":1}})", "bad_field", "requests: unknown field \"when\""},
      {R"({"op":"ads","close":true})", "failed", "ads: close: no full-screen ad is on screen"},
      {R"({"op":"ads","reward":true})", "failed",
       "no rewarded or rewarded-interstitial ad is on screen"},
      {R"({"op":"ads","onScreen":1})", "bad_field", "ads: onScreen: expected true"},
      {R"({"op":"app","event":"sleep"})", "bad_field",
       "app: event: expected \"background\" or \"foreground\""},
      {R"({"op":"log","since":"yesterday"})", "bad_field", "log: since: expected a number"},
  };
  DriverProcess driver;
  const json before = driver.send(R"({"op":"get","ref":"Time.time"})");
  for (const Refusal& r : kTable) {
    EXPECT_TRUE(isError(driver.send(r.command), r.code, r.error)) << "to " << r.command;
  }
  EXPECT_EQ(driver.send(R"({"op":"get","ref":"Time.time"})"), before) << "no frame ran";
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Text@0.text"})"), {{"value", "Yard"}}));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Animator.parameters"})"),
                       {{"value", {"open", "shaking"}}}));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"AudioSource.gameObject"})"),
                       {{"value", {{"playing", false}}}}))
      << "the locked button ran nothing";
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Scene.active"})"),
                       {{"value", {{"name", "Yard"}}}}));
  EXPECT_TRUE(
      contains(driver.send(R"({"op":"prefs","get":"coins","type":"int"})"), {{"value", 0}}));
  EXPECT_EQ(driver.finish(), 0) << "end of input ends the run";
}

TEST(AutomationDriver, WaitAdvancesGameTimeByExactlyTheFramesItNeeds) {
  DriverProcess driver;
  auto time = [&] {
    return driver.send(R"({"op":"get","ref":"Time.time"})")["value"].get<double>();
  };
  const double start = time();
  EXPECT_NEAR(start, 1.0 / 60, 1e-12) << "the first frame ran before the first command";

  struct Case {
    double seconds;
    int frames;
  };
  // A wait ends at the first frame that reaches its length, allowing for the rounding of
  // summed 1/60 s steps.
  const Case kCases[] = {{0.5, 30}, {0.51, 31}, {1.0 / 60, 1}, {0, 0}, {2, 120}};
  double t = start;
  for (const Case& c : kCases) {
    const json reply = driver.send(json{{"op", "wait"}, {"seconds", c.seconds}}.dump());
    EXPECT_TRUE(contains(reply, {{"ok", true}, {"value", true}, {"elapsed", c.frames / 60.0}}))
        << c.seconds << " s: " << reply;
    t += c.frames / 60.0;
    EXPECT_NEAR(time(), t, 1e-9) << "after waiting " << c.seconds << " s";
  }

  // Twice as fast: half the frames.
  ASSERT_TRUE(driver.send(R"({"op":"set","ref":"Time.timeScale","value":2})").value("ok", false));
  EXPECT_TRUE(
      contains(driver.send(R"({"op":"wait","seconds":0.5})"), {{"value", true}, {"elapsed", 0.5}}));
  t += 0.5;
  EXPECT_NEAR(time(), t, 1e-9) << "15 frames of 1/30 s";
  // Frozen time: the wait is refused at once instead of running forever.
  ASSERT_TRUE(driver.send(R"({"op":"set","ref":"Time.timeScale","value":0})").value("ok", false));
  EXPECT_TRUE(isError(driver.send(R"({"op":"wait","seconds":1})"), "limit", "Time.timeScale is 0"));
  ASSERT_TRUE(driver.send(R"({"op":"set","ref":"Time.timeScale","value":1})").value("ok", false));
  EXPECT_NEAR(time(), t, 1e-9);
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriver, WaitUntilStopsAtTheFirstFrameThatMeetsTheCondition) {
  DriverProcess driver;
  auto time = [&] {
    return driver.send(R"({"op":"get","ref":"Time.time"})")["value"].get<double>();
  };

  // Met before any frame: no time passes.
  const double t0 = time();
  EXPECT_TRUE(
      contains(driver.send(R"({"op":"wait","seconds":3,)"
                           R"("until":{"ref":"Slider.gameObject","key":"value","value":0.5}})"),
               {{"value", true}, {"elapsed", 0}}));
  EXPECT_EQ(time(), t0);

  // The lift's animation takes it to the top in 1 s of game time.
  ASSERT_TRUE(
      driver.send(R"({"op":"activate","ref":"tag:Rig@0/Lift","value":true})").value("ok", false));
  const json lifted =
      driver.send(R"({"op":"wait","seconds":5,)"
                  R"("until":{"ref":"tag:Rig@0/Lift","key":"position","value":[0,4,0]}})");
  ASSERT_TRUE(contains(lifted, {{"ok", true}, {"value", true}})) << lifted;
  EXPECT_NEAR(lifted["elapsed"].get<double>(), 1.0, 1.5 / 60) << lifted;
  EXPECT_NEAR(time(), t0 + lifted["elapsed"].get<double>(), 1e-9) << "it stopped at once";
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"tag:Rig@0/Lift"})"),
                       {{"value", {{"position", {0, 4, 0}}}}}));

  // Never met, or naming nothing yet: the wait runs its full length and says so.
  EXPECT_TRUE(contains(driver.send(R"({"op":"wait","seconds":0.25,)"
                                   R"("until":{"ref":"Text@0.text","value":"never"}})"),
                       {{"value", false}, {"elapsed", 0.25}}));
  EXPECT_TRUE(
      contains(driver.send(R"({"op":"wait","seconds":0.1,)"
                           R"("until":{"ref":"tag:Nobody@0","key":"active","value":true}})"),
               {{"value", false}, {"elapsed", 0.1}}));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriver, DriveHoldsTheInputsOnTheVehicleUntilReleased) {
  DriverProcess driver;
  ASSERT_TRUE(contains(driver.send(R"({"op":"load","scene":"Track"})"), {{"scene", "Track"}}));
  auto truck = [&] {
    return driver.send(R"({"op":"get","ref":"VehicleController.gameObject"})")["value"];
  };
  driver.send(R"({"op":"wait","seconds":1})");  // settles on its wheels
  const json parked = truck();
  EXPECT_LT(parked["speed"].get<double>(), 1) << parked;

  ASSERT_TRUE(
      driver.send(R"({"op":"drive","ref":"VehicleController","throttle":1})").value("ok", false));
  driver.send(R"({"op":"wait","seconds":2})");
  const json driven = truck();
  EXPECT_GT(driven["position"][2].get<double>(), parked["position"][2].get<double>() + 3) << driven;
  EXPECT_GT(driven["speed"].get<double>(), 10) << driven;
  EXPECT_NEAR(driven["position"][0].get<double>(), 0, 0.5) << "straight on";

  // Steering right keeps the throttle held before.
  EXPECT_TRUE(isError(driver.send(R"({"op":"drive","ref":"Truck","steer":1})"),
                      "unknown component class \"Truck\""));
  ASSERT_TRUE(driver.send(R"({"op":"drive","ref":"VehicleController.gameObject","steer":1})")
                  .value("ok", false));
  driver.send(R"({"op":"wait","seconds":2})");
  const json turned = truck();
  EXPECT_GT(turned["position"][0].get<double>(), driven["position"][0].get<double>() + 1) << turned;
  EXPECT_GT(turned["speed"].get<double>(), 10) << "still driven: " << turned;

  // Released, nothing drives it: it slows down.
  ASSERT_TRUE(
      driver.send(R"({"op":"drive","ref":"VehicleController","release":true})").value("ok", false));
  ASSERT_TRUE(
      driver.send(R"({"op":"drive","ref":"VehicleController","brake":1})").value("ok", false));
  driver.send(R"({"op":"wait","seconds":2})");
  EXPECT_LT(truck()["speed"].get<double>(), turned["speed"].get<double>() / 2);

  for (const char* bad : {R"({"op":"drive","ref":"VehicleController","throttle":1.5})",
                          R"({"op":"drive","ref":"VehicleController","steer":-2})",
                          R"({"op":"drive","ref":"VehicleController","release":true,"brake":1})",
                          R"({"op":"drive","ref":"VehicleController","release":false})",
                          R"({"op":"drive","ref":"VehicleController"})"}) {
    EXPECT_FALSE(driver.send(bad).value("ok", true)) << bad;
  }
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriver, TeleportPlacesAnObjectAndItsBody) {
  DriverProcess driver;
  ASSERT_TRUE(contains(driver.send(R"({"op":"load","scene":"Track"})"), {{"scene", "Track"}}));
  auto truck = [&] {
    return driver.send(R"({"op":"get","ref":"VehicleController.gameObject"})")["value"];
  };

  // At a point, keeping its rotation, with a velocity.
  ASSERT_TRUE(
      driver.send(R"({"op":"teleport","ref":"VehicleController","to":[5,2,-5],"velocity":[0,0,3]})")
          .value("ok", false));
  EXPECT_TRUE(contains(
      truck(), {{"position", {5, 2, -5}}, {"rotation", {0, 0, 0}}, {"velocity", {0, 0, 3}}}));
  // At a marker: its position, then its rotation.
  ASSERT_TRUE(driver.send(R"({"op":"teleport","ref":"VehicleController","to":"tag:marker@0"})")
                  .value("ok", false));
  EXPECT_TRUE(contains(truck(), {{"position", {20, 1, 10}}, {"rotation", {0, 90, 0}}}));
  // At the centre of the trigger volume with that tag, turned as asked.
  ASSERT_TRUE(
      driver
          .send(
              R"({"op":"teleport","ref":"VehicleController","to":{"tag":"pick"},"rotation":[0,180,0]})")
          .value("ok", false));
  EXPECT_TRUE(contains(truck(), {{"position", {0, 1.5, 40}}, {"rotation", {0, 180, 0}}}));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriver, TeleportIntoATriggerVolumeGivesTheEntryOnTheNextFixedStep) {
  // The game's own reactor: the on-foot character shows its get-in button while it stands
  // in a vehicle's "Car" volume.
  DriverProcess driver({}, {}, "");
  ASSERT_TRUE(contains(driver.send(R"({"op":"load","scene":"SampleScene 3"})"), {{"ok", true}}));
  ASSERT_TRUE(
      driver.send(R"({"op":"activate","ref":"Gameplay.CRACTER","value":true})").value("ok", false));
  ASSERT_TRUE(driver.send(R"({"op":"teleport","ref":"Gameplay.CRACTER","to":{"tag":"Car"}})")
                  .value("ok", false));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Man.DoorEnter"})"),
                       {{"value", {{"activeSelf", false}}}}))
      << "nothing happens before a fixed step";
  driver.send(R"({"op":"step","frames":1})");
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Man.DoorEnter"})"),
                       {{"value", {{"activeSelf", true}}}}));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriver, AdObjectFieldsReadAsTheirDescriptions) {
  DriverProcess driver({}, {}, "");
  driver.send(R"({"op":"wait","seconds":1})");
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"AdsManager.thisAppOpenAd"})"),
                       {{"value",
                         {{"format", "app_open"},
                          {"adUnit", "ca-app-pub-3940256099942544/9257395921"},
                          {"loaded", true},
                          {"canShow", true},
                          {"onScreen", false}}}}));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"AdsManager.bannerViewTopRight"})"),
                       {{"value", nullptr}}));
  EXPECT_TRUE(isError(driver.send(R"({"op":"set","ref":"AdsManager.videoAD","value":null})"),
                      "cannot be set"));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriver, StartOptionsAreCheckedAndSettingsLiveInTheDataFolder) {
  const std::pair<std::vector<std::string>, const char*> kBad[] = {
      {{"--consent", "maybe"}, "not_required, obtained, refused, info_error, form_error"},
      {{"--ads-fill", "banners"},
       "banner, interstitial, rewarded, rewarded_interstitial, app_open"},
      {{"--ads-latency", "-1"}, "--ads-latency"},
      {{"--app-services", "broken"}, "available, unavailable_disabled"},
      {{"--device-memory", "lots"}, "--device-memory"},
      {{"--consent"}, "--consent needs a value"},
  };
  for (const auto& [args, message] : kBad) {
    DriverProcess driver(args);
    EXPECT_EQ(driver.waitForExit(), 2) << args[0];
    EXPECT_NE(driver.stderrText().find(message), std::string::npos) << driver.stderrText();
    EXPECT_FALSE(driver.readLine()) << "nothing on standard output";
  }

  test::TempDir data;
  {
    DriverProcess first({"--consent", "refused", "--ads-fill", "banner,rewarded", "--ads-latency",
                         "0", "--app-services", "unavailable_missing", "--device-memory", "1024"},
                        data.path());
    EXPECT_TRUE(
        first.send(R"({"op":"prefs","set":"coins","type":"int","value":75})").value("ok", false));
    EXPECT_EQ(first.finish(), 0);
  }
  DriverProcess second({}, data.path());
  EXPECT_TRUE(
      contains(second.send(R"({"op":"prefs","get":"coins","type":"int"})"), {{"value", 75}}));
  EXPECT_EQ(second.finish(), 0) << second.stderrText();
}

TEST(AutomationDriver, AutopilotDrivesTheSelectedVehicleToTheAttachPointOfTheLevel) {
  DriverProcess driver({}, {}, "");
  ASSERT_TRUE(contains(driver.send(R"({"op":"load","scene":"SampleScene 3"})"), {{"ok", true}}));
  const json trigger = driver.send(R"({"op":"get","ref":"tag:enter@0"})")["value"];
  ASSERT_TRUE(trigger.is_object()) << "level 0's attach point";
  ASSERT_TRUE(contains(driver.send(R"({"op":"autopilot","value":true})"), {{"ok", true}}));
  // Until the vehicle stands in the attach point, or the game has moved on from it.
  bool arrived = false;
  json vehicle;
  for (int i = 0; i < 120 && !arrived; ++i) {
    driver.send(R"({"op":"wait","seconds":0.5})");
    vehicle = driver.send(R"({"op":"get","ref":"Gameplay.players[0]"})")["value"];
    const double dx = vehicle["position"][0].get<double>() - trigger["position"][0].get<double>();
    const double dz = vehicle["position"][2].get<double>() - trigger["position"][2].get<double>();
    const bool inside = std::hypot(dx, dz) < 3 && vehicle["speed"].get<double>() < 1;
    arrived = inside ||
              driver.send(R"({"op":"get","ref":"Gameplay.Arrows1[0]"})")["value"]["active"] == true;
  }
  EXPECT_TRUE(arrived) << "ended at " << vehicle;
  ASSERT_TRUE(contains(driver.send(R"({"op":"autopilot","value":false})"), {{"ok", true}}));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

// --- in-process: components of the test's own ----------------------------------------------

/// A depot with handlers that take arguments, answer values and fault, a static, its class's
/// instance, reference fields and read-only properties.
class TestDepot final : public Component {
 public:
  static void describe(Describe<TestDepot>& d) {
    d.field("bays", &TestDepot::bays, 2)
        .field("sign", &TestDepot::sign)
        .field("main", &TestDepot::main);
    d.handler("Stock", &TestDepot::Stock)
        .handler("Label", &TestDepot::Label)
        .handler("Total", &TestDepot::Total)
        .handler("Open", &TestDepot::Open);
    d.property("stock", &TestDepot::stocked).property("open", [](const TestDepot& depot) {
      std::map<std::string, bool> open;
      for (const auto& bay : depot.bays)
        if (bay) open[bay->name()] = bay->activeSelf();
      return open;
    });
    d.instance(&TestDepot::instance);
    d.staticField("Deliveries", &TestDepot::Deliveries);
  }
  void onCreate() override {
    if (main) instance = this;
  }
  void Stock(int crates) { total += crates; }
  void Label(std::string text) { sign->text = std::move(text); }
  int Total() { return total; }
  void Open(int bay) { bays[bay]->setActive(true); }
  [[nodiscard]] int stocked() const noexcept { return total; }

  inline static Handle<TestDepot> instance;
  inline static int Deliveries = 0;
  Slots<Handle<GameObject>> bays;
  Handle<Text> sign;
  bool main = false;
  int total = 0;
};
const test::TestType<TestDepot> kTestDepotType("TestDepot");

/// Counts what enters its trigger volume, and when.
class TestGate final : public Component {
 public:
  static void describe(Describe<TestGate>& d) {
    d.field("entries", &TestGate::entries).field("enteredFrame", &TestGate::enteredFrame);
  }
  void onTriggerEnter(Collider&) override {
    ++entries;
    enteredFrame = static_cast<int>(time::frameCount());
  }
  int entries = 0;
  int enteredFrame = -1;
};
const test::TestType<TestGate> kTestGateType("TestGate");

class InProcessDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    TestDepot::Deliveries = 0;
    engine_.setBuild({{"Depot", json::parse(R"({
      "name": "Depot",
      "objects": [
        {"name": "Depot", "components": [
          {"type": "TestDepot", "main": true, "bays": ["Depot/Bay A", "Depot/Bay B"], "sign": "Sign"}
        ], "children": [
          {"name": "Bay A", "active": false},
          {"name": "Bay B", "active": false, "children": [{"name": "Door"}]}
        ]},
        {"name": "Depot 2", "components": [{"type": "TestDepot", "bays": [null, null]}]},
        {"name": "Sign", "components": [{"type": "Text", "text": "closed"}]},
        {"name": "Gate", "tag": "gate", "position": [0, 0, 20], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4], "center": [0, 1, 0]},
          {"type": "TestGate"}
        ]},
        {"name": "Crate", "position": [0, 0, 0], "components": [
          {"type": "RigidBody", "useGravity": false},
          {"type": "BoxCollider", "size": [1, 1, 1]}
        ]},
        {"name": "Marker", "tag": "marker", "position": [7, 0, 3], "rotation": [0, 45, 0]}
      ]})")}});
    engine_.loadNow("Depot");
    engine_->runFrame();
  }
  json send(const std::string& command) { return json::parse(driver_.handle(command)); }

  test::TestEngine engine_;
  app::AutomationDriver driver_{*engine_, nullptr};
};

TEST_F(InProcessDriver, CallsHandlersWithTheirArgumentsAndAnswersTheirResults) {
  // Two depots are active; the class's instance decides which one "TestDepot" means.
  EXPECT_TRUE(contains(send(R"({"op":"call","ref":"TestDepot.Stock","arg":3})"), {{"ok", true}}));
  EXPECT_TRUE(contains(send(R"({"op":"call","ref":"TestDepot.Stock","arg":4})"), {{"ok", true}}));
  EXPECT_TRUE(
      contains(send(R"({"op":"call","ref":"TestDepot.Total"})"), {{"ok", true}, {"value", 7}}));
  EXPECT_TRUE(contains(send(R"({"op":"call","ref":"TestDepot@1.Total"})"), {{"value", 0}}));
  EXPECT_TRUE(
      contains(send(R"({"op":"call","ref":"TestDepot.Label","arg":"open"})"), {{"ok", true}}));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"Text.text"})"), {{"value", "open"}}));
  EXPECT_FALSE(send(R"({"op":"call","ref":"TestDepot.Total"})").contains("error"));

  EXPECT_TRUE(isError(send(R"({"op":"call","ref":"TestDepot.Stock","arg":"three"})"),
                      "call: arg: expected a whole number"));
  EXPECT_TRUE(isError(send(R"({"op":"call","ref":"TestDepot.Label","arg":5})"),
                      "call: arg: expected a string"));
  EXPECT_TRUE(isError(send(R"({"op":"call","ref":"TestDepot.Stock","arg":3000000000})"),
                      "call: arg: expected a whole number"));
  EXPECT_TRUE(contains(send(R"({"op":"call","ref":"TestDepot.Total"})"), {{"value", 7}}))
      << "rejected calls ran nothing";
}

TEST_F(InProcessDriver, AFaultInsideAHandlerIsLoggedLikeAnyFaultAndTheDriverGoesOn) {
  const json reply = send(R"({"op":"call","ref":"TestDepot.Open","arg":5})");
  EXPECT_TRUE(isError(reply, "call: TestDepot.Open faulted: ")) << reply;
  EXPECT_TRUE(isError(reply, "bays")) << "names the field: " << reply;
  EXPECT_TRUE(engine_.loggedError("fault in TestDepot on Depot, Open"))
      << "as the engine logs faults";

  EXPECT_TRUE(contains(send(R"({"op":"call","ref":"TestDepot.Open","arg":1})"), {{"ok", true}}));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot.bays[1]"})"),
                       {{"value", {{"name", "Bay B"}, {"active", true}}}}));
}

TEST_F(InProcessDriver, AnObjectShowsThePropertiesItsComponentsDeclare) {
  EXPECT_TRUE(
      contains(send(R"({"op":"get","ref":"TestDepot.gameObject"})"),
               json::parse(R"({"value":{"stock":0,"open":{"Bay A":false,"Bay B":false}}})")));
  send(R"({"op":"call","ref":"TestDepot.Stock","arg":3})");
  send(R"({"op":"call","ref":"TestDepot.Open","arg":1})");
  EXPECT_TRUE(
      contains(send(R"({"op":"get","ref":"TestDepot"})"),
               json::parse(R"({"value":{"stock":3,"open":{"Bay A":false,"Bay B":true}}})")));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot@1.gameObject"})"),
                       json::parse(R"({"value":{"stock":0,"open":{}}})")))
      << "a depot without bays";
  EXPECT_FALSE(send(R"({"op":"get","ref":"TestDepot.sign"})").at("value").contains("stock"))
      << "only the components an object carries add to it";
}

TEST_F(InProcessDriver, ReadsAndWritesStaticsAndReferenceFields) {
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot.Deliveries"})"), {{"value", 0}}));
  EXPECT_TRUE(
      contains(send(R"({"op":"set","ref":"TestDepot.Deliveries","value":3})"), {{"ok", true}}));
  EXPECT_EQ(TestDepot::Deliveries, 3);
  EXPECT_TRUE(isError(send(R"({"op":"set","ref":"TestDepot.Deliveries","value":"many"})"),
                      "Deliveries: expected a 32-bit integer"));
  EXPECT_EQ(TestDepot::Deliveries, 3);

  // A reference reads as the object it points at; refs go on through it.
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot.sign"})"),
                       {{"value", {{"path", "Sign"}, {"text", "closed"}}}}));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot.sign.text"})"), {{"value", "closed"}}));
  EXPECT_TRUE(contains(
      send(R"({"op":"get","ref":"TestDepot.bays[1]/Door"})"),
      {{"value", {{"path", "Depot/Bay B/Door"}, {"active", false}, {"activeSelf", true}}}}));
  EXPECT_TRUE(isError(send(R"({"op":"get","ref":"TestDepot.bays[0]:TestDepot.main"})"),
                      "object Depot/Bay A has no TestDepot"));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot.gameObject:TestDepot.main"})"),
                       {{"value", true}}));
  const json bays = send(R"({"op":"get","ref":"TestDepot.bays"})");
  ASSERT_TRUE(contains(bays, json::parse(R"({"value":[{"name":"Bay A"},{"name":"Bay B"}]})")))
      << bays;
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot@1.bays"})"),
                       json::parse(R"({"value":[null,null]})")));
  EXPECT_TRUE(isError(send(R"({"op":"get","ref":"TestDepot@1.bays[0]/Door"})"),
                      "TestDepot@1.bays[0] is an empty reference"));
  EXPECT_TRUE(
      isError(send(R"({"op":"get","ref":"TestDepot.bays/Door"})"), "is a list: name one slot"));

  // Written with a ref of the driver or a path; a ref that names nothing changes nothing.
  EXPECT_TRUE(contains(send(R"({"op":"set","ref":"TestDepot.bays[0]","value":"tag:gate@0"})"),
                       {{"ok", true}}));
  EXPECT_TRUE(
      contains(send(R"({"op":"set","ref":"TestDepot@1.bays","value":["Marker","Depot/Bay B"]})"),
               {{"ok", true}}));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot@1.bays[1]/0"})"),
                       {{"value", {{"name", "Door"}}}}));
  EXPECT_TRUE(
      isError(send(R"({"op":"set","ref":"TestDepot.bays","value":["Marker","tag:gate@3"]})"),
              "entry 1: ref \"tag:gate@3\""));
  EXPECT_TRUE(isError(send(R"({"op":"set","ref":"TestDepot.bays","value":["Marker"]})"),
                      "expected at least 2 entries"));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot.bays"})"),
                       json::parse(R"({"value":[{"name":"Gate"},{"name":"Bay B"}]})")))
      << "the rejected lists left the old one";
  EXPECT_TRUE(
      contains(send(R"({"op":"set","ref":"TestDepot.sign","value":null})"), {{"ok", true}}));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestDepot.sign"})"), {{"value", nullptr}}));
}

TEST_F(InProcessDriver, TeleportIntoATriggerVolumeGivesTheEntryOnTheNextFixedStep) {
  const long long frame = engine_->frameCount();
  ASSERT_TRUE(
      contains(send(R"({"op":"teleport","ref":"RigidBody","to":{"tag":"gate"}})"), {{"ok", true}}));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"RigidBody.gameObject"})"),
                       {{"value", {{"position", {0, 1, 20}}}}}))
      << "at the volume's centre";
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestGate.entries"})"), {{"value", 0}}));
  ASSERT_TRUE(contains(send(R"({"op":"step","frames":1})"), {{"ok", true}}));
  EXPECT_TRUE(contains(send(R"({"op":"get","ref":"TestGate.entries"})"), {{"value", 1}}));
  EXPECT_TRUE(
      contains(send(R"({"op":"get","ref":"TestGate.enteredFrame"})"), {{"value", frame + 1}}));

  // A disabled or inactive volume is not a destination.
  ASSERT_TRUE(
      contains(send(R"({"op":"activate","ref":"tag:gate@0","value":false})"), {{"ok", true}}));
  EXPECT_TRUE(isError(send(R"({"op":"teleport","ref":"RigidBody","to":{"tag":"gate"}})"),
                      "no enabled trigger volume tagged \"gate\""));

  // At a marker: its position, then its rotation; the body follows before the next step.
  ASSERT_TRUE(
      contains(send(R"({"op":"teleport","ref":"RigidBody","to":"tag:marker@0"})"), {{"ok", true}}));
  ASSERT_TRUE(contains(send(R"({"op":"step","frames":1})"), {{"ok", true}}));
  EXPECT_TRUE(contains(
      send(R"({"op":"get","ref":"RigidBody.gameObject"})"),
      json::parse(R"({"value":{"position":[7,0,3],"rotation":[0,45,0],"velocity":[0,0,0]}})")));
}

TEST_F(InProcessDriver, AutopilotNeedsTheSelectedVehicleOfALevel) {
  EXPECT_TRUE(isError(send(R"({"op":"autopilot","value":true})"),
                      "autopilot: no selected vehicle: ref \"Gameplay.players[0]\": no Gameplay"));
  EXPECT_TRUE(contains(send(R"({"op":"autopilot","value":false})"), {{"ok", true}}));
  EXPECT_TRUE(isError(send(R"({"op":"autopilot"})"), "autopilot: missing field \"value\""));
}

TEST(Autopilot, SteersAlongTheArrowsIntoTheDestination) {
  test::TestEngine engine;
  engine.setBuild({{"Route", json::parse(R"({
    "name": "Route",
    "objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
      {"name": "Truck", "position": [0, 0.9, 0], "components": [
        {"type": "RigidBody", "mass": 1200, "centerOfMass": [0, -0.3, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.8, 4]},
        {"type": "VehicleController", "engineTorque": 400, "maxSpeed": 60,
         "wheels": ["./FL", "./FR", "./RL", "./RR"]}
      ], "children": [
        {"name": "FL", "position": [-0.9, -0.3, 1.4], "components": [{"type": "VehicleWheel", "steer": true}]},
        {"name": "FR", "position": [0.9, -0.3, 1.4], "components": [{"type": "VehicleWheel", "steer": true}]},
        {"name": "RL", "position": [-0.9, -0.3, -1.4], "components": [{"type": "VehicleWheel", "drive": true}]},
        {"name": "RR", "position": [0.9, -0.3, -1.4], "components": [{"type": "VehicleWheel", "drive": true}]}
      ]},
      {"name": "Arrows", "children": [
        {"name": "A", "position": [0, 0, 25]},
        {"name": "B", "position": [25, 0, 45]}
      ]},
      {"name": "Gate", "position": [25, 0, 80], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [6, 3, 3], "center": [0, 1.5, 0]},
        {"type": "TestGate"}
      ]}
    ]})")}});
  engine.loadNow("Route");
  GameObject& truck = *engine->roots()[1];
  GameObject& arrows = *engine->roots()[2];
  const auto& gate = *engine->roots()[3]->getComponent<TestGate>();
  auto& vehicle = *truck.getComponent<VehicleController>();
  vehicle.setInputSource(std::make_shared<app::Autopilot>([&] {
    return app::Autopilot::Route{{&arrows.child(0), &arrows.child(1)}, Vec3{25, 1.5, 80}};
  }));

  // The second arrow is well off the straight line to the gate: only steering passes it.
  float nearestToB = 1e9f;
  for (int frame = 0; frame < 60 * 40 && gate.entries == 0; ++frame) {
    engine->runFrame();
    const Vec3 d = truck.position() - arrows.child(1).position();
    nearestToB = std::min(nearestToB, std::hypot(d.x, d.z));
  }
  EXPECT_EQ(gate.entries, 1) << "ended at " << app::vectorValue(truck.position());
  EXPECT_LT(nearestToB, app::Autopilot::kReachRadius + 1);
  // About 90 m of road at no more than the cruising speed.
  EXPECT_GT(engine->time(), 90 / (app::Autopilot::kCruiseSpeed / 3.6) * 0.9) << "kept to its speed";
  // It stops in the destination rather than driving through it.
  engine.runSeconds(4);
  EXPECT_LT(std::fabs(vehicle.forwardSpeed()), 1);
  const Vec3 fromGate = truck.position() - Vec3{25, 0, 80};
  EXPECT_LT(std::hypot(fromGate.x, fromGate.z), 3) << app::vectorValue(truck.position());
}

TEST(AutomationDriverAds, DrivesAndReadsTheSimulatedNetwork) {
  test::TestEngine engine;
  engine::SimulatedAdNetwork network(*engine);
  network.makeCurrent();
  app::AutomationDriver driver(*engine, &network);
  auto send = [&](const std::string& command) { return json::parse(driver.handle(command)); };

  ASSERT_TRUE(contains(send(R"({"op":"ads","fill":"interstitial,banner"})"), {{"ok", true}}));
  ASSERT_TRUE(contains(send(R"({"op":"ads","latency":0.5})"), {{"ok", true}}));
  EXPECT_EQ(network.latency(), 0.5);

  auto& ads = ads::service();
  ads.initialize([](const ads::InitializationStatus&) {});
  auto banner = ads.createBannerView("unit-banner", ads::AdSize::anchoredAdaptive(ads::kFullWidth),
                                     ads::Position::bottomLeft);
  banner->load({});
  std::shared_ptr<ads::InterstitialAd> interstitial;
  bool rewardedFailed = false;
  ads.loadInterstitial("unit-inter", {}, [&](auto ad, auto) { interstitial = ad; });
  ads.loadRewarded("unit-reward", {},
                   [&](auto, auto error) { rewardedFailed = error.has_value(); });
  engine.runSeconds(0.4);
  EXPECT_FALSE(interstitial) << "the latency set by the driver holds";
  engine.runSeconds(0.2);
  ASSERT_TRUE(interstitial);
  EXPECT_TRUE(rewardedFailed) << "rewarded is not in the fill";
  const double shownAt = engine->time();
  interstitial->show();
  engine->runFrame();

  const json all = send(R"({"op":"ads","requests":true})");
  EXPECT_TRUE(contains(all, json::parse(R"({"ok":true,"value":[
      {"call":"initialize","format":null,"adUnit":null,"size":null,"width":null,"position":null,"t":0},
      {"call":"load","format":"banner","adUnit":"unit-banner","size":"adaptive","width":-1,"position":"bottom_left"},
      {"call":"load","format":"interstitial","adUnit":"unit-inter","size":null},
      {"call":"load","format":"rewarded","adUnit":"unit-reward"},
      {"call":"show","format":"interstitial","adUnit":"unit-inter"}]})")))
      << all;
  EXPECT_TRUE(contains(all["value"][4], {{"t", shownAt}}));
  EXPECT_EQ(
      send(R"({"op":"ads","requests":{"call":"load","format":"interstitial"}})")["value"].size(),
      1u);
  EXPECT_EQ(send(json{{"op", "ads"}, {"requests", {{"since", shownAt}}}}.dump())["value"].size(),
            1u);
  EXPECT_EQ(send(R"({"op":"ads","requests":{"format":"app_open"}})")["value"], json::array());

  EXPECT_TRUE(contains(send(R"({"op":"ads","onScreen":true})"), json::parse(R"({"value":{
      "fullScreen":{"format":"interstitial","adUnit":"unit-inter"},
      "banners":[{"adUnit":"unit-banner","size":"adaptive","width":-1,"position":"bottom_left"}]}})")));
  EXPECT_TRUE(
      isError(send(R"({"op":"ads","reward":true})"), "no rewarded or rewarded-interstitial ad"));
  EXPECT_TRUE(contains(send(R"({"op":"ads","close":true})"), {{"ok", true}}));
  EXPECT_TRUE(
      contains(send(R"({"op":"ads","onScreen":true})"), {{"value", {{"fullScreen", nullptr}}}}));
  EXPECT_TRUE(isError(send(R"({"op":"ads","close":true})"), "no full-screen ad is on screen"));

  ASSERT_TRUE(contains(send(R"({"op":"ads","fill":"none"})"), {{"ok", true}}));
  EXPECT_FALSE(network.fill().fills(ads::Format::interstitial));
}

}  // namespace
}  // namespace mh
