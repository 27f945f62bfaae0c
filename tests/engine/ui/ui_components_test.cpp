// The interface components' designer fields that name a choice: a scene that names none of
// the choices is refused when it loads, naming the field.
#include <gtest/gtest.h>

#include "engine/physics/vehicle_input.h"
#include "engine/ui/touch_control.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;

json sceneWith(const json& component) {
  return {
      {"objects", json::array({{{"name", "Thing"}, {"components", json::array({component})}}})}};
}

TEST(UiComponents, AChoiceThatIsNoneOfItsNamesIsRefusedOnLoad) {
  const struct {
    json component;
    const char* error;
  } kCases[] = {
      {{{"type", "TouchControl"}, {"control", "throttle"}}, "control \"throttle\" is none of"},
      {{{"type", "Text"}, {"alignment", "middle"}}, "alignment \"middle\" is none of"},
      {{{"type", "Button"}, {"shortcut", "jump"}}, "shortcut \"jump\" is no key action"},
      {{{"type", "KeyBindingButton"}, {"slot", "brake.second"}}, "slot \"brake.second\" is no key"},
  };
  for (const auto& c : kCases) {
    test::TestEngine engine;
    engine.setBuild({{"Bad", sceneWith(c.component)}});
    engine.loadNow("Bad");
    EXPECT_TRUE(engine.loggedError(c.error)) << c.component;
    EXPECT_TRUE(engine->roots().empty()) << "nothing of a refused scene is in play";
  }
  for (const json& fine : {json{{"type", "TouchControl"}, {"control", "wheel"}},
                           json{{"type", "Text"}, {"alignment", "left"}},
                           json{{"type", "Button"}, {"shortcut", "back"}}}) {
    test::TestEngine engine;
    engine.setBuild({{"Fine", sceneWith(fine)}});
    engine.loadNow("Fine");
    EXPECT_EQ(engine->roots().size(), 1u) << fine;
  }
}

TEST(UiComponents, EachOnScreenControlShowsInTheModesItBelongsTo) {
  using controls::Mode;
  const struct {
    const char* control;
    bool buttons, tilt, wheel;
  } kCases[] = {
      {"gas", true, true, true},     {"brake", true, true, true},   {"left", true, false, false},
      {"right", true, false, false}, {"wheel", false, false, true}, {"walk", true, true, true},
  };
  for (const auto& c : kCases) {
    TouchControl t;
    t.control = c.control;
    EXPECT_EQ(t.shownIn(Mode::buttons), c.buttons) << c.control;
    EXPECT_EQ(t.shownIn(Mode::tilt), c.tilt) << c.control;
    EXPECT_EQ(t.shownIn(Mode::wheel), c.wheel) << c.control;
  }
}

}  // namespace
}  // namespace mh
