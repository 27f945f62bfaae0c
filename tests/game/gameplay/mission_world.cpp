/*
 * Builds the mission rules' test scene as one JSON document and drives a vehicle around in it.
 * Small builders return nodes, slot arrays, markers, volumes and canvas items; missionScene()
 * joins them and the constructor hands the result to the GameplayWorld. Objects refer to one
 * another by string, either a path such as "Slots/saman/0" or "#id", so a name changed in a
 * builder has to change in the references to it too. Once a level is started, touch() and leave()
 * teleport the current vehicle and step frames until the counter of a volume's probe moves.
 */
#include "game/gameplay/mission_world.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/describe.h"
#include "engine/physics/physics_scene.h"
#include "game/gameplay/scene_slots.h"

namespace mh::test {

// The probe declares no fields to the scene loader; its counters start at zero and are changed by
// its own callbacks alone.
void MissionContactProbe::describe(Describe<MissionContactProbe>&) {}
// The string has to equal the "type" that volume() writes into its components.
const test::TestType<MissionContactProbe> kMissionContactProbeType("MissionContactProbe");

namespace {

using nlohmann::json;

// The "active" key is written only for objects that start off. An absent key means on, which is
// why missionScene() can switch a slot on by erasing it.
json node(const std::string& name, bool active = true) {
  json o = {{"name", name}};
  if (!active) o["active"] = false;
  return o;
}

// Takes the object by value, so the caller's own copy stays as it was and calls can be nested
// around node().
json at(json o, std::vector<float> position, std::vector<float> rotation = {0, 0, 0}) {
  o["position"] = position;
  o["rotation"] = rotation;
  return o;
}

// A root holding one object per slot of an array, "NAME/0" .. "NAME/n-1", and the list of
// their references.
struct SlotRoot {
  json root;
  // Starts as an empty array rather than null, so that a count of zero still gives a list.
  json refs = json::array();
};

// `active` goes to the slots, while the root itself stays on. `parentPath` must end in "/" and
// goes into the references only, not into the root's name: slots("OnFoot", 7, false, "Character/")
// makes objects named "0" to "6" with references "Character/OnFoot/0" to "Character/OnFoot/6". The
// caller has to hang the root under that parent, or the references lead nowhere.
SlotRoot slots(const std::string& name, int count, bool active,
               const std::string& parentPath = "") {
  SlotRoot s{node(name), json::array()};
  for (int i = 0; i < count; ++i) {
    // The root has no "children" at first; push_back on the null value that the lookup creates
    // turns it into an array.
    s.root["children"].push_back(node(std::to_string(i), active));
    s.refs.push_back(parentPath + name + "/" + std::to_string(i));
  }
  return s;
}

json refsOf(const std::string& root, const std::vector<std::string>& names) {
  json refs = json::array();
  for (const auto& n : names) refs.push_back(root + "/" + n);
  return refs;
}

// Copies one of the templates and adds what the mission rules look for on a vehicle. `name`
// becomes the first part of the paths inside it, so it has to be the name used by missionScene()
// and character(), such as "Jeep/Exit". An unknown `kind` throws from at().
json vehicle(const json& templates, const std::string& kind, const std::string& name,
             bool secondCollider) {
  json v = templates.at(kind);
  v["name"] = name;
  v["active"] = false;
  const SlotRoot delivery = slots("Delivery", scene_slots::kSparkleSlots, false, name + "/");
  // Appended to the components the template already has, so its own parts are kept.
  v["components"].push_back({{"type", "Player"},
                             {"particalsmud", {name + "/Mud"}},
                             {"PARTICLS", delivery.refs},
                             {"trolley", "Trolley"},
                             {"cointext", "#coinLabel"}});
  v["children"].push_back(node("WipersMoving", false));
  v["children"].push_back(node("WipersResting"));
  v["children"].push_back(at(node("Exit"), {-2, 0, 0}, {0, -90, 0}));
  v["children"].push_back(node("Mud", false));
  v["children"].push_back(delivery.root);
  // A box on a child object, behind the origin: 0.4 deep around z = -2.3, it spans z from -2.5 to
  // -2.1. With it the vehicle can meet a trigger with more than one collider.
  if (secondCollider)
    v["children"].push_back(
        {{"name", "Bumper"},
         {"components",
          {{{"type", "BoxCollider"}, {"size", {1.6, 0.4, 0.4}}, {"center", {0, 0.6, -2.3}}}}}});
  return v;
}

// The levels start switched off and share the same three marker positions, so a test cannot tell
// levels apart by where the vehicle starts.
json levels() {
  json root = node("Levels");
  for (int l = 0; l < MissionWorld::kLevels; ++l) {
    json level = node("Level" + std::to_string(l), false);
    level["children"] = {at(node("Start"), {0, 0, 0}), at(node("TrolleyStart"), {0, 0, -8}),
                         at(node("CharacterStart"), {4, 0, 0}, {0, 30, 0})};
    root["children"].push_back(level);
  }
  return root;
}

// Gives one path per level, in level order; for "Start" they run from "Levels/Level0/Start" to
// "Levels/Level5/Start". The marker must be a child that levels() creates.
json levelRefs(const std::string& marker) {
  json refs = json::array();
  for (int l = 0; l < MissionWorld::kLevels; ++l)
    refs.push_back("Levels/Level" + std::to_string(l) + "/" + marker);
  return refs;
}

// The targets for parking. Attach points stand 30 apart along z at x = -100, so Attach3 is at z =
// 90; the two ends stand at x = 100, and each trolley end is 10 further along x than its
// vehicle's. No two markers share a place, so a position shows which one was used.
json markers() {
  json root = node("Markers");
  for (int l = 0; l < 5; ++l)
    root["children"].push_back(
        at(node("Attach" + std::to_string(l)), {-100, 0, 30.0f * l}, {0, 90, 0}));
  root["children"].push_back(at(node("End0"), {100, 0, 0}, {0, 180, 0}));
  root["children"].push_back(at(node("End1"), {100, 0, 60}, {0, -90, 0}));
  root["children"].push_back(at(node("TrolleyEnd0"), {110, 0, 0}, {0, 180, 0}));
  root["children"].push_back(at(node("TrolleyEnd1"), {110, 0, 60}, {0, -90, 0}));
  return root;
}

// A trigger 6 wide, 4 high and 8 deep. Its centre is raised by 2, so it rises from y = 0, the top
// of the ground, and a vehicle placed at the object's own position is inside it.
json volume(const std::string& name, const std::string& tag, float x) {
  json v = at(node(name), {x, 0, -120});
  v["tag"] = tag;
  v["components"] = {
      {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {6, 4, 8}}, {"center", {0, 2, 0}}},
      {{"type", "MissionContactProbe"}}};
  return v;
}

// A volume with a sound and two visible parts added, for rules that change more than the contact
// itself.
json coin(const std::string& name, const std::string& tag, float x) {
  json c = volume(name, tag, x);
  c["components"].push_back({{"type", "AudioSource"}, {"clip", "coin"}});
  c["children"] = {node("Shine"), node("Spin")};
  return c;
}

json volumes() {
  json root = node("Volumes");
  // Pairs of object name and tag: tests find a volume by the name, while the tag is what it
  // carries for the rules. "Lowercase" has the tag "coin", which differs from the coins' "Coin"
  // only in its case.
  const std::pair<const char*, const char*> plain[] = {
      {"Enter", "enter"}, {"Pick", "pick"},         {"Fail", "fail"},
      {"Birds", "BIRDS"}, {"Bat", "BAT"},           {"Gup", "GUP"},
      {"Mud", "mud"},     {"Untagged", "Untagged"}, {"Lowercase", "coin"}};
  // Steps of 20 with boxes 6 wide leave gaps of 14, so neighbours do not overlap. The nine plain
  // volumes run from x = -150 to 10, the four coins from 30 to 90, and the last coin is at 110.
  float x = -150;
  for (const auto& [name, tag] : plain) {
    root["children"].push_back(volume(name, tag, x));
    x += 20;
  }
  for (const char* name : {"Coin1", "Coin2", "Coin3", "Coin4"}) {
    root["children"].push_back(coin(name, "Coin", x));
    x += 20;
  }
  root["children"].push_back(coin("CoinLast", "Coinlast", x));
  return root;
}

// `loop` also sets playOnAwake, so music and rain play from the start while the one-shot sounds
// wait to be played.
json sound(const std::string& name, const std::string& clip, bool loop = false) {
  return {{"name", name},
          {"components",
           {{{"type", "AudioSource"}, {"clip", clip}, {"loop", loop}, {"playOnAwake", loop}}}}};
}

// The name doubles as the id that "#..." references use. The handler is bound by strings: the
// object, the component type on it and the method.
json slider(const std::string& name, const std::string& target, const std::string& type,
            const std::string& handler) {
  return {
      {"name", name},
      {"id", name},
      {"components",
       {{{"type", "Slider"},
         {"value", 1},
         {"onValueChanged", {{{"target", target}, {"component", type}, {"handler", handler}}}}}}}};
}

json label(const std::string& name, const std::string& text) {
  return {{"name", name}, {"id", name}, {"components", {{{"type", "Text"}, {"text", text}}}}};
}

json canvas() {
  json c = node("Canvas");
  auto add = [&](json o) { c["children"].push_back(std::move(o)); };
  // Each name is also the object's id, so these strings must match the "#..." references in
  // missionScene() and character().
  for (auto [name, active] :
       {std::pair{"UI", true}, std::pair{"Skip", false}, std::pair{"Controls", true},
        std::pair{"VehicleCanvas", true}, std::pair{"EngineButton", true},
        std::pair{"Windscreen", false}, std::pair{"CoinGroup", false},
        std::pair{"FootCanvas", false}, std::pair{"FootCanvas2", true},
        std::pair{"DoorEnter", false}, std::pair{"DoorExit", true}, std::pair{"FootPause", false},
        std::pair{"FootLoading", false}, std::pair{"IntroHidden", true},
        std::pair{"PlayOnly", true}, std::pair{"MusicOff", false}}) {
    json o = node(name, active);
    o["id"] = name;
    add(o);
  }
  add(label("coinLabel", "10"));
  // The two time texts are built by hand because their ids differ from their names in the first
  // letter, whereas label() uses one string for both.
  json completion = node("CompletionTime");
  completion["components"] = {{{"type", "Text"}, {"text", "--"}}};
  completion["id"] = "completionTime";
  add(completion);
  json failure = node("FailureTime");
  failure["components"] = {{{"type", "Text"}, {"text", "--"}}};
  failure["id"] = "failureTime";
  add(failure);
  add(slider("soundSlider", "Controller", "Gameplay", "GameSound"));
  add(slider("musicSlider", "Controller", "Gameplay", "Gamemuisc"));
  add(slider("footSoundSlider", "Character", "Man", "GameSound"));
  add(slider("footMusicSlider", "Character", "Man", "Gamemuisc"));
  return c;
}

// The character object is on, but its body's renderer and its camera start off. The exit positions
// are listed in the order of `players`, jeep then pickup.
json character() {
  const SlotRoot onFoot = slots("OnFoot", 7, false, "Character/");
  return {{"name", "Character"},
          {"components",
           {{{"type", "Man"},
             {"partical", onFoot.refs},
             {"panels", {"#FootPause", "#FootLoading"}},
             {"DoorEnter", "#DoorEnter"},
             {"DoorExit", "#DoorExit"},
             {"ManMesh", "Character/Body"},
             {"ManCamera", "Character/Camera"},
             {"ManCanves", "#FootCanvas"},
             {"canves", "#FootCanvas2"},
             {"CarExitPosition", {"Jeep/Exit", "Pickup/Exit"}},
             {"musicslider", "#footMusicSlider"},
             {"soundSlider", "#footSoundSlider"}}}},
          {"children",
           {{{"name", "Body"},
             {"components",
              {{{"type", "SkinnedMeshRenderer"}, {"mesh", "capsule"}, {"enabled", false}}}}},
            node("Camera", false),
            onFoot.root}}};
}

json missionScene() {
  const json templates = vehicleTemplates();
  struct Array {
    const char* name;
    int count;
    bool active;
  };
  // Each name is used twice, for the object under "Slots" and for the Gameplay field that receives
  // its references: "saman" with 5 gives "Slots/saman/0" to "Slots/saman/4", stored in
  // gameplay["saman"].
  const Array arrays[] = {
      {"cubes", scene_slots::kCubeSlots, true},
      {"panels", 6, false},
      {"animations", scene_slots::kAnimationSlots, false},
      {"pkpoint", scene_slots::kPickupSlots, true},
      {"saman", 5, false},
      {"Arrows", 5, true},
      {"Arrows1", 5, false},
      {"setbelt", 2, false},
      {"INDICATUR", 4, false},
      {"headlight", 8, false},
      {"GEAR", 4, false},
      {"XBUTTON", 3, false},
      {"MUSIC", 3, true},
      {"shashky", 1, false},
      {"wiperbutton", 3, false},
      {"DirectionalLight", 3, true},
      {"CarPart", 3, true},
      {"Manpart", 3, true},
      {"CarPart1", 3, true},
      {"CarPart2", 3, true},
  };
  // Filled step by step and copied into the Controller object further down, so a field set after
  // that copy would not reach the scene.
  json gameplay = {{"type", "Gameplay"}};
  json objects = json::array();
  json slotRoot = node("Slots");
  for (const Array& a : arrays) {
    SlotRoot s = slots(a.name, a.count, a.active, "Slots/");
    // The intro panel shows until the intro ends; the wipers stand idle.
    if (a.name == std::string_view("panels"))
      s.root["children"][Gameplay::kIntroPanel].erase("active");
    if (a.name == std::string_view("wiperbutton"))
      s.root["children"][scene_slots::kWiperIdle].erase("active");
    slotRoot["children"].push_back(s.root);
    gameplay[a.name] = s.refs;
  }

  // The order must match kJeep = 0 and kPickup = 1, since vehicle() indexes this list; the wiper
  // lists below follow the same order.
  gameplay["players"] = {"Jeep", "Pickup"};
  gameplay["levels"] = json::array();
  for (int l = 0; l < MissionWorld::kLevels; ++l)
    gameplay["levels"].push_back("Levels/Level" + std::to_string(l));
  gameplay["startposition"] = levelRefs("Start");
  gameplay["trollystart"] = levelRefs("TrolleyStart");
  gameplay["MENSTPO"] = levelRefs("CharacterStart");
  gameplay["endposition"] = refsOf("Markers", {"End0", "End1"});
  gameplay["attcheposition"] =
      refsOf("Markers", {"Attach0", "Attach1", "Attach2", "Attach3", "Attach4"});
  gameplay["TROLLYPOSITION"] = refsOf("Markers", {"TrolleyEnd0", "TrolleyEnd1"});
  gameplay["WiperOn"] = {"Jeep/WipersMoving", "Pickup/WipersMoving"};
  gameplay["WiperOff"] = {"Jeep/WipersResting", "Pickup/WipersResting"};
  gameplay["enginbutton"] = "#EngineButton";
  gameplay["ui"] = "#UI";
  gameplay["rcccamera"] = "ChaseCamera";
  gameplay["rcccanves"] = "#VehicleCanvas";
  gameplay["controols"] = "#Controls";
  gameplay["TROLLY"] = "Trolley";
  gameplay["CRACTER"] = "Character";
  gameplay["IMAGE"] = "#Windscreen";
  gameplay["coinsss"] = "#CoinGroup";
  gameplay["Skip"] = "#Skip";
  gameplay["chrcontroller"] = "CharacterController";
  gameplay["envirenoment"] = "Templates/Environment";
  for (auto [field, path] :
       {std::pair{"horn", "Sounds/Horn"}, std::pair{"enginstart", "Sounds/EngineStart"},
        std::pair{"CLICKSOUND", "Sounds/Click"}, std::pair{"BG_SOUND", "Sounds/Music"},
        std::pair{"CELEBRATINGSOUND", "Sounds/Fanfare"}, std::pair{"RAINSOUND", "Sounds/Rain"}})
    gameplay[field] = path;
  gameplay["sky"] = {"SkyDay", "SkyStorm", "SkyRain"};
  gameplay["musicslider"] = "#musicSlider";
  gameplay["soundSlider"] = "#soundSlider";

  objects.push_back({{"name", "Ground"},
                     {"position", {0, -0.5, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {600, 1, 600}}}}}});
  objects.push_back({{"name", "Controller"}, {"components", {gameplay}}});
  objects.push_back(vehicle(templates, "jeep", "Jeep", false));
  objects.push_back(vehicle(templates, "pickup", "Pickup", true));
  // A copy, renamed because the Gameplay fields and both Player components refer to it as
  // "Trolley".
  json trolley = templates.at("trolley");
  trolley["name"] = "Trolley";
  objects.push_back(trolley);
  objects.push_back(levels());
  objects.push_back(markers());
  objects.push_back(volumes());
  objects.push_back(slotRoot);
  objects.push_back(character());
  objects.push_back({{"name", "ChaseCamera"}, {"components", {{{"type", "ChaseCamera"}}}}});
  objects.push_back(
      {{"name", "Sounds"},
       {"children",
        {sound("Click", "click"), sound("Music", "music", true), sound("Rain", "rain", true),
         sound("Horn", "horn"), sound("EngineStart", "engine"), sound("Fanfare", "fanfare")}}});
  objects.push_back(
      {{"name", "Templates"}, {"active", false}, {"children", {node("Environment")}}});
  objects.push_back(node("CharacterController", false));
  objects.push_back({{"name", "Timers"},
                     {"components",
                      {{{"type", "timer"}, {"timeText", {"#completionTime"}}},
                       {{"type", "TIMEEEFAIL"}, {"timeText", "#failureTime"}}}}});
  objects.push_back(canvas());

  json materials = json::array();
  for (const char* sky : {"SkyDay", "SkyStorm", "SkyRain"})
    materials.push_back({{"name", sky}, {"shader", "sky"}, {"floats", {{"_Rotation", 0}}}});
  return {
      {"name", "SampleScene 3"}, {"materials", materials}, {"sky", "SkyDay"}, {"objects", objects}};
}

}  // namespace

MissionWorld::MissionWorld() : world_(missionScene()) {}

// `vehicle_` has to hold the same index that the world gets, because vehicle() uses it to pick
// from `players`. The index is not checked here.
void MissionWorld::start(int level, int vehicle) {
  vehicle_ = vehicle;
  world_.start(level, vehicle);
  if (level == 0) gameplay().SKIP();
}

GameObject& MissionWorld::vehicle() { return *gameplay().players[vehicle_]; }

Player& MissionWorld::player() { return vehicle().requireComponent<Player>(); }

RigidBody& MissionWorld::body() { return vehicle().requireComponent<RigidBody>(); }

VehicleController& MissionWorld::controller() {
  return vehicle().requireComponent<VehicleController>();
}

GameObject& MissionWorld::volume(const std::string& name) { return object("Volumes/" + name); }

// The probe's count grows over the whole life of the world, so the value from before the teleport
// is the reference. Any growth ends the loop, since a vehicle with two colliders may begin two
// contacts in one frame. Stopping in that very frame is what lets a test look at the state before
// the rules act; after five frames without a contact it throws.
void MissionWorld::touch(const std::string& name) {
  auto& probe = volume(name).requireComponent<MissionContactProbe>();
  const int before = probe.entries;
  physics::teleport(vehicle(), volume(name).position(), Quat{}, Vec3{});
  for (int frame = 0; frame < 5 && probe.entries == before; ++frame) runFrames(1);
  if (probe.entries == before) throw std::runtime_error("the vehicle never touched " + name);
}

void MissionWorld::leave(const std::string& name) {
  auto& probe = volume(name).requireComponent<MissionContactProbe>();
  const int before = probe.exits;
  // The volumes lie in a row at z = -120, so this spot is 180 away from the row.
  physics::teleport(vehicle(), {0, 0, 60}, Quat{}, Vec3{});
  for (int frame = 0; frame < 5 && probe.exits == before; ++frame) runFrames(1);
  if (probe.exits == before) throw std::runtime_error("the vehicle never left " + name);
}

}  // namespace mh::test
