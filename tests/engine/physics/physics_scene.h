#pragma once
// Small physics scenes for tests: a scene file made of the given objects (and the tuned
// vehicle templates), loaded at once, and helpers to find what is in it.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/vehicle_input.h"
#include "support/test_engine.h"

namespace mh::test {

/// The tuned vehicles shipped with the game's assets.
inline nlohmann::json vehicleTemplates() {
  std::ifstream in(engine::defaultAssetsDir() / "templates" / "vehicles.json");
  return nlohmann::json::parse(in)["templates"];
}

/// A flat ground of terrain, 400 m square, at height 0.
inline nlohmann::json flatGround() {
  return {{"name", "Ground"},
          {"components",
           {{{"type", "TerrainCollider"},
             {"size", {400, 400}},
             {"resolution", 17},
             {"hillHeight", 0}}}}};
}

/// Loads a scene of these root objects; the vehicle templates can be used by name.
inline void loadObjects(TestEngine& engine, const std::vector<nlohmann::json>& objects) {
  controls::releaseAll();
  controls::setMode(controls::Mode::buttons);
  engine.setBuild({{"Test",
                    {{"name", "Test"},
                     {"templates", vehicleTemplates()},
                     {"objects", nlohmann::json(objects)}}}});
  engine.loadNow("Test");
}

/// The object at a path of names from the scene root ("Jeep/FL").
inline GameObject& object(TestEngine& engine, const std::string& path) {
  const auto slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (const auto& r : engine->roots()) {
    if (r->name() != root) continue;
    GameObject* at = r.get();
    std::size_t from = slash;
    while (at && from != std::string::npos) {
      const auto next = path.find('/', from + 1);
      at = at->findChild(path.substr(from + 1, next == std::string::npos ? next : next - from - 1));
      from = next;
    }
    if (at) return *at;
  }
  throw std::runtime_error("no object " + path + " in the test scene");
}

template <class T>
T& component(TestEngine& engine, const std::string& path) {
  T* c = object(engine, path).getComponent<T>();
  if (!c) throw std::runtime_error("no such component on " + path);
  return *c;
}

}  // namespace mh::test
