#include "support/gameplay_session.h"

namespace mh::test {

std::string slot(const std::string& field, int index) {
  return "Gameplay." + field + "[" + std::to_string(index) + "]";
}

::testing::AssertionResult GameplaySession::ok(const json& command) {
  const json reply = send(command);
  if (reply.value("ok", false)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << command << " -> " << reply;
}

::testing::AssertionResult GameplaySession::start(int level, int vehicle) {
  vehicle_ = slot("players", vehicle);
  if (auto r = set("LevelSelection.LevelNo", level); !r) return r;
  if (auto r = set("VehicleSelectionN._index", vehicle); !r) return r;
  return contains(send({{"op", "load"}, {"scene", "SampleScene 3"}}), {{"scene", "SampleScene 3"}});
}

::testing::AssertionResult GameplaySession::throughTheMainMenu() {
  return contains(
      send({{"op", "wait"},
            {"seconds", 10},
            {"until", {{"ref", "Scene.active"}, {"key", "name"}, {"value", "MAINMENU"}}}}),
      {{"value", true}});
}

int GameplaySession::prefsInt(const std::string& key) {
  return send({{"op", "prefs"}, {"get", key}, {"type", "int"}})["value"].get<int>();
}

::testing::AssertionResult GameplaySession::teleportInto(const std::string& tag,
                                                         const json& velocity) {
  json command = {{"op", "teleport"}, {"ref", vehicle_}, {"to", {{"tag", tag}}}};
  if (!velocity.is_null()) command["velocity"] = velocity;
  return ok(command);
}

::testing::AssertionResult GameplaySession::contact(const std::string& tag) {
  if (auto r = teleportInto(tag); !r) return r;
  return step();
}

}  // namespace mh::test
