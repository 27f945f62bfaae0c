// The terrain collider's heights against the table the scene generator's hills are held to as
// well (tests/assets/physics/terrain_heights.json, checked on the generator's side by
// tests/tools/gameplay_scene/geometry_test.py): the ground the vehicles drive on is the ground the
// scenery was stood on.
#include "engine/physics/terrain_collider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "physics_scene.h"

namespace mh {
namespace {

using nlohmann::json;

json heightTable() {
  std::ifstream in(std::string(MUDHAUL_TEST_ASSETS) + "/physics/terrain_heights.json");
  return json::parse(in);
}

TEST(TerrainCollider, GivesTheHeightsOfTheTableOnTheGameplaySceneGround) {
  const json table = heightTable();
  json terrain = table.at("ground");
  terrain["type"] = "TerrainCollider";
  test::TestEngine engine;
  test::loadObjects(engine, {{{"name", "Ground"}, {"components", {terrain}}}});
  const auto& collider = test::component<TerrainCollider>(engine, "Ground");
  const double tolerance = table.at("tolerance");
  ASSERT_FALSE(table.at("points").empty());
  for (const json& p : table.at("points")) {
    const float x = p.at(0), z = p.at(1);
    EXPECT_NEAR(collider.heightAt(x, z), p.at(2).get<double>(), tolerance)
        << "at " << x << ", " << z;
  }
}

}  // namespace
}  // namespace mh
