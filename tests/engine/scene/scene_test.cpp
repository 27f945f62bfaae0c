// Scene files, loads, survivors, weak handles, copies and the fault boundary.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/object_access.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_settings.h"
#include "engine/scene/internal/scene_loader.h"
#include "engine/scene/scenes.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;

// A designer-style component: a static instance, slot arrays and references.
class TestDirector final : public Component {
 public:
  // The strings are the keys that scene files use. The 2 given to panels is a minimum array
  // length: a missing or shorter array refuses the load, while [null, null] passes, so an entry
  // may still be empty.
  static void describe(Describe<TestDirector>& d) {
    d.field("panels", &TestDirector::panels, 2)
        .field("label", &TestDirector::label)
        .field("level", &TestDirector::level)
        .field("speed", &TestDirector::speed)
        .field("names", &TestDirector::names);
    // A handler's argument type is checked at load time: Show accepts the integer 1 from a button
    // binding and refuses the string "one".
    d.handler("Show", &TestDirector::Show).handler("Count", &TestDirector::Count);
    d.instance(&TestDirector::instance);
    d.staticField("Visits", &TestDirector::Visits);
    // An empty string means the values are fine. Other text becomes the load error behind the
    // object and type names, so a speed of -1 gives "A: TestDirector: speed: expected 0 or more",
    // while 0 passes.
    d.check([](const TestDirector& t) -> std::string {
      return t.speed < 0 ? "speed: expected 0 or more" : "";
    });
  }
  // The newest director takes over the static instance, so a test that adds a second one has to
  // keep its own reference to the first. Visits goes up by one per creation and is not reset
  // between tests.
  void onCreate() override {
    instance = this;
    ++Visits;
  }
  void onUpdate() override {
    // Counting comes before the line that may fault, so updates shows that a frame reached this
    // component even when the rest of its update was cut short.
    ++updates;
    // Two faults can be provoked here: a level beyond the array fails in the slot lookup, and a
    // valid level whose handle is empty fails at the arrow.
    if (faultEveryFrame) panels[level]->setActive(true);
  }
  void Show(int slot) { panels[slot]->setActive(true); }
  int Count() { return static_cast<int>(panels.size()); }

  inline static Handle<TestDirector> instance;
  inline static int Visits = 0;
  Slots<Handle<GameObject>> panels;
  Handle<Text> label;
  int level = 0;
  float speed = 1;
  std::vector<std::string> names;
  // This counter and the switch below are left out of describe, so they are set from test code and
  // not from a scene file.
  int updates = 0;
  bool faultEveryFrame = false;
};
// The string is what scene files write under "type". Being a namespace-scope constant, it is
// constructed before the tests run.
const test::TestType<TestDirector> kTestDirectorType("TestDirector");

// A component whose describe says what the scene must give its fields and its object.
class TestDispatcher final : public Component {
 public:
  // Each rule belongs to the field named just before it, so the order of the chain matters. docks
  // needs only slot 1 filled, trucks needs every entry filled, and clerk has carries without
  // filled: it may be absent, but a label that is given must have an Image beside it.
  static void describe(Describe<TestDispatcher>& d) {
    d.field("docks", &TestDispatcher::docks)
        .filledSlots({1})
        .field("trucks", &TestDispatcher::trucks)
        .filled()
        .carries<RigidBody, AudioSource>()
        .field("board", &TestDispatcher::board)
        .filled()
        .carries<Button>()
        .field("clerk", &TestDispatcher::clerk)
        .carries<Image>();
    // This rule is about the component's own object and not one of its fields. A collider that is
    // disabled or is no trigger does not satisfy it.
    d.needsTriggerVolume();
  }

  Slots<Handle<GameObject>> docks;   // slot 1 is used
  Slots<Handle<GameObject>> trucks;  // each with a body and a horn
  Handle<GameObject> board;          // a button
  Handle<Text> clerk;                // may stay empty; a label with an image
};
const test::TestType<TestDispatcher> kTestDispatcherType("TestDispatcher");

// The title is spliced into the JSON text as it stands, so it must not hold a quote or a
// backslash. The scene uses both kinds of reference, "#id" and a path such as Canvas/Settings. The
// Play button targets the director, which comes later in the file, so references have to resolve
// regardless of order.
json menuScene(const std::string& title) {
  return json::parse(R"({
    "materials": [{"name": "Sky", "shader": "sky", "floats": {"_Rotation": 3}}],
    "sky": "Sky",
    "templates": {"panel": {"name": "Panel", "active": false,
                            "components": [{"type": "Image"}]}},
    "objects": [
      {"name": "Canvas", "children": [
        {"template": "panel", "name": "Main", "id": "main"},
        {"template": "panel", "name": "Settings"},
        {"name": "Title", "id": "title", "components": [{"type": "Text", "text": ")" +
                     title + R"("}]},
        {"name": "Play", "components": [{"type": "Button",
          "onClick": [{"target": "#director", "component": "TestDirector", "handler": "Show", "arg": 1}]}]}
      ]},
      {"name": "Director", "id": "director", "components": [
        {"type": "TestDirector", "panels": ["#main", "Canvas/Settings"], "label": "#title",
         "level": 1, "speed": 2.5, "names": ["a", "b"]}]}
    ]})");
}

TEST(SceneFiles, ALoadedSceneHasItsObjectsFieldsReferencesAndBindings) {
  test::TestEngine engine;
  engine.setBuild({{"Menu", menuScene("Hello")}});
  engine.loadNow("Menu");
  auto* d = TestDirector::instance.get();
  ASSERT_NE(d, nullptr);
  // The size is checked before panels[1] is read below. Slot 0 came from an id and slot 1 from a
  // path.
  EXPECT_EQ(d->panels.size(), 2u);
  EXPECT_EQ(d->panels[1]->path(), "Canvas/Settings");
  EXPECT_FALSE(d->panels[1]->activeSelf()) << "from the template";
  EXPECT_EQ(d->label->text, "Hello");
  EXPECT_EQ(d->level, 1);
  EXPECT_FLOAT_EQ(d->speed, 2.5f);
  EXPECT_EQ(d->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(render::skyMaterial());

  // Canvas is the first entry in the file's "objects", hence root 0.
  GameObject* play = engine->roots()[0]->findChild("Play");
  ASSERT_NE(play, nullptr);
  // The click runs the binding from the file: Show with argument 1, which activates panels[1], the
  // Settings panel that was inactive a few lines earlier.
  EXPECT_TRUE(play->getComponent<Button>()->click());
  EXPECT_TRUE(d->panels[1]->activeSelf());
}

// One engine runs through the whole table with Menu active. Each bad scene has to add exactly one
// error, and afterwards Menu must still be the active scene with its director alive.
TEST(SceneFiles, ABadFileGivesOneClearErrorAndTheSceneKeepsRunning) {
  struct Case {
    const char* what;
    const char* objects;  // replaces the scene's "objects"
    // Only a part of the error text is compared, so a row may leave out the object prefix where
    // that is not its point.
    const char* message;
  };
  const Case cases[] = {
      {"unknown type", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
       "A: unknown component type \"Nope\""},
      {"unknown field", R"([{"name": "A", "components": [{"type": "Text", "txt": "x"}]}])",
       "A: Text: unknown field \"txt\""},
      {"wrong value type",
       R"([{"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}])",
       "A: Text: fontSize: expected a 32-bit integer, found \"big\""},
      {"dangling reference",
       R"([{"name": "A", "components": [{"type": "TestDirector", "panels": ["#x", null]}]}])",
       "A: TestDirector: panels: entry 0: no object with id \"x\""},
      {"reference to an object without the component",
       R"([{"name": "A", "components": [{"type": "TestDirector", "panels": [null, null], "label": "A"}]}])",
       "label: object A has no Text component"},
      {"array shorter than its slots",
       R"([{"name": "A", "components": [{"type": "TestDirector", "panels": [null]}]}])",
       "panels: expected at least 2 entries, found 1"},
      {"missing array with slots", R"([{"name": "A", "components": [{"type": "TestDirector"}]}])",
       "panels: expected at least 2 entries, the field is missing"},
      {"component's own check",
       R"([{"name": "A", "components": [{"type": "TestDirector", "panels": [null, null], "speed": -1}]}])",
       "A: TestDirector: speed: expected 0 or more"},
      {"binding to a missing handler",
       R"([{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "component": "Text", "handler": "Go"}]}]}])",
       "onClick: entry 0: binding: Text has no handler \"Go\""},
      {"binding argument of the wrong type",
       R"([{"name": "A", "components": [{"type": "TestDirector", "panels": [null, null]}, {"type": "Button", "onClick": [{"target": "A", "component": "TestDirector", "handler": "Show", "arg": "one"}]}]}])",
       "TestDirector.Show takes an integer argument"},
      {"duplicate id", R"([{"name": "A", "id": "x"}, {"name": "B", "id": "x"}])",
       "B: id \"x\" is used twice"},
      {"unknown template", R"([{"template": "ghost", "name": "A"}])",
       "no template named \"ghost\""},
      {"object without a name", R"([{"tag": "x"}])", "every object needs a \"name\""},
      {"bad position", R"([{"name": "A", "position": [1, 2]}])",
       "A: position: expected a list of 3 numbers"},
      {"unknown material",
       R"([{"name": "A", "components": [{"type": "MeshRenderer", "material": "Mud"}]}])",
       "no material named \"Mud\""},
      {"bad mesh", R"([{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}])",
       "mesh: expected box"},
  };
  test::TestEngine engine;
  std::vector<std::pair<std::string, json>> build = {{"Menu", menuScene("Kept")}};
  for (const Case& c : cases) {
    // The document holds nothing but "objects". With no templates or materials sections, the names
    // "ghost" and "Mud" have nothing to match.
    json doc = json::parse(R"({"objects": []})");
    doc["objects"] = json::parse(c.objects);
    // The row's description doubles as the scene name, which is why the error is later searched
    // for that text plus ".json".
    build.emplace_back(c.what, doc);
  }
  engine.setBuild(build);
  engine.loadNow("Menu");
  for (const Case& c : cases) {
    // Errors pile up over the loop, so the count is taken afresh for each row. Comparing with
    // before + 1 catches a silent failure as well as a single mistake that is reported twice.
    const auto before = engine.errors().size();
    scenes::load(c.what);
    engine->runFrame();
    const auto errors = engine.errors();
    ASSERT_EQ(errors.size(), before + 1) << c.what;
    EXPECT_NE(errors.back().find(c.message), std::string::npos) << c.what << ": " << errors.back();
    EXPECT_NE(errors.back().find(std::string(c.what) + ".json"), std::string::npos)
        << "names the file: " << errors.back();
    EXPECT_EQ(scenes::activeName(), "Menu") << c.what;
    ASSERT_TRUE(TestDirector::instance) << c.what;
    // Several bad scenes contain a TestDirector of their own. Had one of them come to life, its
    // onCreate would have taken over the instance, and the label would no longer read "Kept".
    EXPECT_EQ(TestDirector::instance->label->text, "Kept");
  }
}

// Each row breaks one rule that TestDispatcher::describe declares and leaves the rest of the yard
// sound, so the single error can only come from that rule.
TEST(SceneFiles, WhatDescribeDeclaresIsCheckedWhenTheSceneLoads) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing. They
    // edit the copy of the sound fields that they are handed.
    void (*spoil)(json& yard);  // breaks one declared rule of a sound yard
    const char* message;
  };
  const Case cases[] = {
      {"a used slot left empty", [](json& y) { y["docks"][1] = nullptr; },
       "Yard/Office: TestDispatcher: docks: slot 1 is used and is empty"},
      {"an array too short for its used slot", [](json& y) { y["docks"] = {nullptr}; },
       "Yard/Office: TestDispatcher: docks: expected at least 2 entries, found 1"},
      {"an entry of a filled array left empty", [](json& y) { y["trucks"].push_back(nullptr); },
       "Yard/Office: TestDispatcher: trucks: entry 1 is empty"},
      {"an entry without a component it must carry",
       [](json& y) { y["trucks"].push_back("Yard/Shed"); },
       "Yard/Office: TestDispatcher: trucks: entry 1: object Yard/Shed has no AudioSource "
       "component"},
      {"a reference left empty", [](json& y) { y["board"] = nullptr; },
       "Yard/Office: TestDispatcher: board: the reference is used and is empty"},
      {"a reference left out", [](json& y) { y.erase("board"); },
       "Yard/Office: TestDispatcher: board: the reference is used and is empty"},
      {"a reference without the component it must carry", [](json& y) { y["board"] = "Yard/Dock"; },
       "Yard/Office: TestDispatcher: board: object Yard/Dock has no Button component"},
      {"a component whose object lacks one it must carry",
       [](json& y) { y["clerk"] = "Yard/Sign"; },
       "Yard/Office: TestDispatcher: clerk: object Yard/Sign has no Image component"},
      {"a collider that is no trigger", [](json& y) { y["trigger"]["isTrigger"] = false; },
       "Yard/Office: TestDispatcher: expected an enabled trigger volume on its object"},
      {"a disabled trigger", [](json& y) { y["trigger"]["enabled"] = false; },
       "Yard/Office: TestDispatcher: expected an enabled trigger volume on its object"},
  };
  // The dispatcher's fields, plus the office's collider under "trigger".
  const json sound = json::parse(R"({
    "docks": [null, "Yard/Dock"], "trucks": ["Yard/Truck"], "board": "Yard/Board",
    "clerk": "Yard/Clerk", "trigger": {"type": "BoxCollider", "isTrigger": true}})");
  // Builds a whole scene around one set of dispatcher fields. The parameter is a copy, so taking
  // the trigger out of it leaves the caller's JSON intact.
  auto yard = [](json fields) {
    json collider = fields["trigger"];
    // The collider settings have to go before the fields become a component, since TestDispatcher
    // has no field "trigger" and an unknown field is a load error.
    fields.erase("trigger");
    fields["type"] = "TestDispatcher";
    json doc = json::parse(R"({"objects": [{"name": "Yard", "children": [
      {"name": "Office"},
      {"name": "Dock"},
      {"name": "Truck", "components": [{"type": "RigidBody", "kinematic": true},
                                        {"type": "BoxCollider"}, {"type": "AudioSource"}]},
      {"name": "Shed", "components": [{"type": "RigidBody", "kinematic": true},
                                       {"type": "BoxCollider"}]},
      {"name": "Board", "components": [{"type": "Button"}]},
      {"name": "Clerk", "components": [{"type": "Text"}, {"type": "Image"}]},
      {"name": "Sign", "components": [{"type": "Text"}]}]}]})");
    // Two JSON objects in braces make an array here, so Office gets the collider and the
    // dispatcher as its two components.
    doc["objects"][0]["children"][0]["components"] = {collider, fields};
    return doc;
  };
  // This yard shows that a reference with carries but without filled may be missing altogether.
  json withoutClerk = sound;
  withoutClerk.erase("clerk");
  std::vector<std::pair<std::string, json>> build = {{"Sound", yard(sound)},
                                                     {"Without a clerk", yard(withoutClerk)}};
  for (const Case& c : cases) {
    json fields = sound;
    c.spoil(fields);
    build.emplace_back(c.what, yard(fields));
  }
  test::TestEngine engine;
  engine.setBuild(build);
  engine.loadNow("Sound");
  // The last good load decides which scene is active during the loop below, and every refused load
  // must leave it in place.
  engine.loadNow("Without a clerk");
  // The sound yards must load without an error first. Otherwise a fault in the shared yard could
  // pass for the rule a row means to break.
  ASSERT_EQ(engine.errors(), std::vector<std::string>{}) << "the sound yards load";
  for (const Case& c : cases) {
    const auto before = engine.errors().size();
    scenes::load(c.what);
    engine->runFrame();
    const auto errors = engine.errors();
    ASSERT_EQ(errors.size(), before + 1) << c.what;
    // The message must follow the file name directly, which is stricter than two separate
    // searches: it also pins the full path of the object at the start.
    EXPECT_NE(errors.back().find(std::string(c.what) + ".json: " + c.message), std::string::npos)
        << c.what << ": " << errors.back();
    EXPECT_EQ(scenes::activeName(), "Without a clerk") << c.what;
  }
}

TEST(SceneFiles, BrokenJsonIsReportedWithItsFile) {
  test::TestEngine engine;
  std::string error;
  const auto file = engine.dir() / "broken.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(file) << "{\"objects\": [";
  EXPECT_FALSE(engine::readSceneFile(file, error));
  EXPECT_NE(error.find("broken.json: not valid JSON"), std::string::npos) << error;
}

TEST(SceneLoads, ByNameIgnoringCaseOrByIndexAtTheEndOfTheFrame) {
  test::TestEngine engine;
  // The position in this list is the build index: MAINMENU is 0 and Garage is 1.
  engine.setBuild({{"MAINMENU", menuScene("Menu")}, {"Garage", menuScene("Garage")}});
  engine.loadNow("MAINMENU");
  EXPECT_EQ(scenes::activeBuildIndex(), 0);
  // A second handle to the first director, needed because the static instance moves on to the new
  // scene's director.
  Handle<TestDirector> first = TestDirector::instance;

  // The case differs from the build's "Garage" on purpose. The request only takes effect in the
  // runFrame below.
  scenes::load("garage");
  EXPECT_EQ(scenes::activeName(), "MAINMENU") << "nothing changes inside the frame";
  EXPECT_TRUE(first);
  engine->runFrame();
  EXPECT_EQ(scenes::activeName(), "Garage");
  EXPECT_EQ(scenes::activeBuildIndex(), 1);
  EXPECT_FALSE(first) << "the old scene's objects are gone";
  EXPECT_EQ(TestDirector::instance->label->text, "Garage");

  // The first turn leaves Garage; the later ones load the scene that is already active, under
  // another spelling.
  for (const char* name : {"MainMenu", "mainmenu", "MAINMENU"}) {
    scenes::load(name);
    engine->runFrame();
    EXPECT_EQ(scenes::activeBuildIndex(), 0) << name;
  }
  scenes::load("Nowhere");
  // Index 7 lies outside a build of two scenes. Both bad requests fall in the same frame, and each
  // must log its own error without replacing the active scene.
  scenes::load(7);
  engine->runFrame();
  EXPECT_EQ(scenes::activeBuildIndex(), 0);
  EXPECT_TRUE(engine.loggedError("no scene named \"Nowhere\""));
  EXPECT_TRUE(engine.loggedError("no scene at build index 7"));
}

TEST(SceneLoads, ReloadingStartsTheSceneAfreshWhileSurvivorsAndStaticsStay) {
  test::TestEngine engine;
  engine.setBuild({{"Menu", menuScene("Menu")}});
  engine.loadNow("Menu");
  // Visits keeps growing over the tests in this process, so only the difference from this value
  // means something.
  const int visits = TestDirector::Visits;
  GameObject& keeper = engine->createObject("Keeper");
  auto& music = keeper.addComponent<AudioSource>();
  // Without this mark the keeper would go with the old scene when the load replaces it.
  keeper.dontDestroyOnLoad();
  // Changes the running scene away from its file, so that the reload has something visible to
  // undo.
  TestDirector::instance->panels[0]->setActive(true);

  scenes::load(scenes::activeBuildIndex());
  engine->runFrame();
  EXPECT_EQ(TestDirector::Visits, visits + 1) << "statics survive; the component started again";
  EXPECT_FALSE(TestDirector::instance->panels[0]->activeSelf()) << "back to its designed state";
  Handle<AudioSource> h(&music);
  EXPECT_TRUE(h) << "an object marked to survive loads stays";
}

TEST(Handles, AreEmptyOnceTheTargetIsDestroyed) {
  test::TestEngine engine;
  engine.setBuild({{"Menu", menuScene("Menu")}});
  engine.loadNow("Menu");
  Handle<GameObject> panel = TestDirector::instance->panels[0];
  Handle<Text> label = TestDirector::instance->label;
  ASSERT_TRUE(panel && label);
  GameObject::destroy(*panel);
  // Destroying the object takes its Text along, which is what empties the component handle checked
  // below.
  GameObject::destroy(label->gameObject());
  engine->runFrame();
  EXPECT_FALSE(panel);
  EXPECT_FALSE(TestDirector::instance->panels[0]) << "the designer field empties too";
  EXPECT_FALSE(label);
  // Using an empty handle throws a SceneFault instead of reading through a null pointer. The cast
  // to void only marks the value as deliberately unused.
  EXPECT_THROW((void)label->text, SceneFault);

  // The director goes last because the checks above read its panels through the instance.
  GameObject::destroy(TestDirector::instance->gameObject());
  engine->runFrame();
  EXPECT_FALSE(TestDirector::instance) << "a static instance handle empties too";
}

TEST(FaultBoundary, AFaultIsLoggedWithItsPlaceAndTheRestRunsOn) {
  test::TestEngine engine;
  engine.setBuild({{"Menu", menuScene("Menu")}});
  engine.loadNow("Menu");
  // The reference is taken before the second director exists, since that one's onCreate points the
  // instance at itself.
  auto& faulty = *TestDirector::instance;
  // Slot 5 does not exist in an array of 2, so with the switch below each update faults at the
  // slot lookup.
  faulty.level = 5;
  faulty.faultEveryFrame = true;
  GameObject& other = engine->createObject("Other");
  auto& healthy = other.addComponent<TestDirector>();
  // This director is added from code, so no scene file has sized its panels. It gets two empty
  // slots and does not touch them, as its faultEveryFrame stays false.
  healthy.panels.items().resize(2);
  engine->runFrames(3);
  // Three frames give three updates on both directors: a fault ends that one call, but neither
  // disables the component nor stops the others.
  EXPECT_EQ(faulty.updates, 3) << "each frame's update ran up to the fault";
  EXPECT_EQ(healthy.updates, 3);
  EXPECT_TRUE(engine.loggedError(
      "fault in TestDirector on Director, onUpdate: field panels: slot 5 outside an array of 2"));

  // Slot 0 is within the array, so the lookup now succeeds and the emptied handle is what faults.
  faulty.level = 0;
  faulty.panels[0] = nullptr;
  engine->runFrame();
  EXPECT_TRUE(engine.loggedError("onUpdate: empty reference"));
}

TEST(Copies, ACopyIsIndependentAndPointsAtItsOwnParts) {
  test::TestEngine engine;
  engine.setBuild({{"Menu", menuScene("Menu")}});
  engine.loadNow("Menu");
  GameObject& original = TestDirector::instance->gameObject();
  original.setPosition({1, 2, 3});
  // The new child is handed over as a unique_ptr and comes back as a reference owned by its
  // parent. The Director object has no children in the file, so this one is child 0.
  GameObject& child =
      engine::ObjectAccess::adoptChild(original, std::make_unique<GameObject>("Inner"));
  // Slot 1 now points inside the object being copied, while slot 0 still points at the Main panel
  // outside it. The copy has to treat the two differently.
  TestDirector::instance->panels[1] = &child;

  GameObject& copy = GameObject::instantiate(original);
  auto* d = copy.getComponent<TestDirector>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(copy.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(d->panels[0], TestDirector::instance->panels[0]) << "outside references kept";
  EXPECT_EQ(d->panels[1].get(), &copy.child(0)) << "inside references follow the copy";
  EXPECT_EQ(d->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(d->isActiveAndEnabled());
}

// Results that leave the int range stick at its end: INT_MAX - 5 + 1000 gives INT_MAX, where plain
// signed addition would be undefined. Sums within the range come out exact, as 1500 + 1000 = 2500.
TEST(Saturation, CoinArithmeticStopsAtTheLimits) {
  EXPECT_EQ(saturatingAdd(INT_MAX - 5, 1000), INT_MAX);
  EXPECT_EQ(saturatingSub(INT_MIN + 1, 10), INT_MIN);
  EXPECT_EQ(saturatingAdd(1500, 1000), 2500);
  EXPECT_EQ(saturatingSub(1000, 1000), 0);
}

}  // namespace
}  // namespace mh
