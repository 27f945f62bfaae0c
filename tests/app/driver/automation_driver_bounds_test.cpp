// The automation driver under careless or hostile input: every line gets one reply with a
// code, the game is left as it was, and no command crashes the process or holds it past the
// driver's bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/driver_process.h"

namespace mh {
namespace {

using nlohmann::json;
using test::contains;
using test::DriverProcess;
using test::isError;

/// `depth` arrays inside one another.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(AutomationDriverBounds, EachReproducerIsRefusedWithItsCodeAndTheGameStaysAsItWas) {
  const std::string deep = nested(100'000);
  struct Case {
    std::string command;
    const char* code;
    std::string error;  // what the error must say
  };
  const Case kTable[] = {
      // Nesting: refused before any of it is built or printed.
      {deep, "parse_error", "nested deeper than 256 levels"},
      {R"({"op":"set","ref":"VehicleController.maxSpeed","value":)" + deep + "}", "parse_error",
       "nested deeper than 256 levels"},
      {R"({"op":"wait","seconds":1,"until":{"ref":"VehicleController.maxSpeed","value":)" + deep +
           "}}",
       "parse_error", "nested deeper than 256 levels"},
      {nested(257), "parse_error", "nested deeper than 256 levels"},
      // Just within the bound, a deep value is a wrong value like any other.
      {R"({"op":"set","ref":"VehicleController.maxSpeed","value":)" + nested(255) + "}",
       "bad_field", "expected a number, found [[[["},
      // Numbers beyond a double.
      {R"({"op":"step","frames":1e309})", "parse_error", "beyond the range of numbers"},
      {R"({"op":"wait","seconds":-1e999})", "parse_error", "beyond the range of numbers"},
      // Commands that would hold the driver for days.
      {R"({"op":"step","frames":2147483647})", "limit", "at most 1000000 frames"},
      {R"({"op":"step","frames":1000001})", "limit", "at most 1000000 frames"},
      {R"({"op":"wait","seconds":1e9,"until":{"ref":"Time.timeScale","value":7}})", "limit",
       "at most 100000 s of game time"},
      {R"({"op":"wait","seconds":100000.5})", "limit", "at most 100000 s of game time"},
      {R"({"op":"set","ref":"Time.timeScale","value":1e6})", "bad_field",
       "expected a time scale from 0 to 100"},
      {R"({"op":"set","ref":"Time.timeScale","value":100.5})", "bad_field",
       "expected a time scale from 0 to 100"},
      // Physics that would turn non-finite.
      {R"({"op":"teleport","ref":"VehicleController","to":[0,1,0],"velocity":[3e38,3e38,3e38]})",
       "bad_field", "velocity: expected [x, y, z] of numbers from -1e7 to 1e7"},
      {R"({"op":"teleport","ref":"VehicleController","to":[1e8,1,0]})", "bad_field",
       "to: expected [x, y, z] of numbers from -1e7 to 1e7"},
      {R"({"op":"teleport","ref":"VehicleController","to":[0,1,0],"velocity":[1e39,0,0]})",
       "bad_field", "velocity: expected [x, y, z]"},
      {R"({"op":"set","ref":"VehicleController.maxSpeed","value":1e308})", "bad_field",
       "VehicleController.maxSpeed: 1e+308 is beyond the range of a float"},
      {R"({"op":"set","ref":"RigidBody.mass","value":-1})", "bad_field",
       "mass: expected above 0 and at most 1000000 kg"},
      {R"({"op":"set","ref":"RigidBody.mass","value":0})", "bad_field",
       "mass: expected above 0 and at most 1000000 kg"},
      {R"({"op":"set","ref":"RigidBody.mass","value":1e308})", "bad_field",
       "RigidBody.mass: 1e+308 is beyond the range of a float"},
      // Echoes: whole past a NUL, and bounded however long the input.
      {R"({"op":"get","ref":"Nope\u0000tail"})", "bad_field", std::string("Nope\0tail", 9)},
      {R"({"op":"get","ref":")" + std::string(1'000'000, 'x') + R"("})", "bad_field",
       "longer than the 4096 bytes a ref may have"},
      {R"({"op":"get","ref":"Time.)" + std::string(50'000'000, 'y') + R"("})", "parse_error",
       "longer than the 1048576 bytes a command may have"},
      {R"({"op":")" + std::string(500'000, 'z') + R"("})", "unknown_op", "the ops are load"},
      {R"({"op":"step",")" + std::string(500'000, 'k') + R"(":1})", "bad_field",
       "step: unknown field"},
  };
  DriverProcess driver;
  ASSERT_TRUE(contains(driver.send(R"({"op":"load","scene":"Track"})"), {{"scene", "Track"}}));
  driver.send(R"({"op":"wait","seconds":1})");  // settles on its wheels
  const auto state = [&] {
    return json::array({driver.send(R"({"op":"get","ref":"VehicleController.gameObject"})"),
                        driver.send(R"({"op":"get","ref":"RigidBody.mass"})"),
                        driver.send(R"({"op":"get","ref":"Time.time"})"),
                        driver.send(R"({"op":"get","ref":"Time.timeScale"})")});
  };
  const json before = state();
  for (const Case& c : kTable) {
    const std::string shown = c.command.substr(0, 120);
    const json reply = driver.send(c.command);
    EXPECT_TRUE(isError(reply, c.code, c.error)) << "to " << shown;
    EXPECT_LT(reply.dump().size(), 4096u) << "to " << shown;
  }
  EXPECT_EQ(state(), before);
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriverBounds, AWaitTheTimeScaleCannotCompleteIsRefusedBeforeAnyFrame) {
  DriverProcess driver;
  auto time = [&] { return driver.send(R"({"op":"get","ref":"Time.time"})")["value"]; };
  const json start = time();
  for (const double scale : {0.0, 1e-12, 1e-3}) {
    ASSERT_TRUE(driver.send(json{{"op", "set"}, {"ref", "Time.timeScale"}, {"value", scale}}.dump())
                    .value("ok", false));
    EXPECT_TRUE(isError(driver.send(R"({"op":"wait","seconds":100000})"), "limit", "wait: "))
        << "at time scale " << scale;
    EXPECT_EQ(time(), start) << "at time scale " << scale;
  }
  // Fast time reaches a long wait in few frames.
  ASSERT_TRUE(driver.send(R"({"op":"set","ref":"Time.timeScale","value":100})").value("ok", false));
  const json fast = driver.send(R"({"op":"wait","seconds":1000})");
  EXPECT_TRUE(contains(fast, {{"ok", true}, {"value", true}})) << fast;
  EXPECT_NEAR(fast.value("elapsed", 0.0), 1000, 100.0 / 60) << fast;
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriverBounds, ANumberSetOnAReferenceToASliderSetsTheSliderAndNotifies) {
  DriverProcess driver({}, {}, "");
  ASSERT_TRUE(contains(driver.send(R"({"op":"load","scene":"MAINMENU"})"), {{"ok", true}}));
  EXPECT_TRUE(contains(driver.send(R"({"op":"set","ref":"MAINMENU.soundSlider","value":0.3})"),
                       {{"ok", true}}));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"MAINMENU.soundSlider"})"),
                       {{"value", {{"value", 0.3}}}}));
  // The slider's binding ran: the menu stores the sound volume and sets the listener's.
  EXPECT_TRUE(
      contains(driver.send(R"({"op":"get","ref":"AudioListener.volume"})"), {{"value", 0.3}}));
  EXPECT_TRUE(isError(driver.send(R"({"op":"set","ref":"MAINMENU.soundSlider","value":"half"})"),
                      "bad_field", "set: MAINMENU.soundSlider"))
      << "a string is a reference, and names nothing here";
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

TEST(AutomationDriverBounds, ASceneFileWithAnOverflowingNumberIsOneErrorNotAnAbort) {
  test::TempDir dir;
  const auto assets = dir.path() / "assets";
  std::filesystem::copy(MUDHAUL_TEST_ASSETS "/../../assets", assets,
                        std::filesystem::copy_options::recursive);
  {
    std::ifstream in(assets / "scenes" / "mainmenu.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find("\"objects\"");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"name\": 1e999, ");
    std::ofstream(assets / "scenes" / "mainmenu.json") << text;
  }
  {
    DriverProcess starting({"--scene", "MAINMENU"}, {}, assets.string());
    EXPECT_EQ(starting.waitForExit(), 1) << "an error status, not an abort";
    EXPECT_NE(starting.stderrText().find("mainmenu.json: a number beyond the range of numbers"),
              std::string::npos)
        << starting.stderrText();
  }
  DriverProcess driver({}, {}, assets.string());
  EXPECT_TRUE(isError(driver.send(R"({"op":"load","scene":"MAINMENU"})"), "failed",
                      "a number beyond the range of numbers"));
  EXPECT_TRUE(contains(driver.send(R"({"op":"get","ref":"Scene.active"})"),
                       {{"value", {{"name", "Splash"}}}}));
  EXPECT_EQ(driver.finish(), 0) << driver.stderrText();
}

}  // namespace
}  // namespace mh
