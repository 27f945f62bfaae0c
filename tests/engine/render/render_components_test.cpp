// The components the window draws with: which camera is the view, the lights' and particle
// emitters' checks of their scene values, and the emitters' clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/character_camera.h"
#include "engine/render/chase_camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scenes.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;

json camera(const std::string& name, const std::string& type, int priority, bool active = true) {
  return {{"name", name},
          {"active", active},
          {"components", {{{"type", type}, {"priority", priority}}}}};
}

TEST(Cameras, TheHighestPriorityWinsAndTiesGoToTheOneSwitchedOnLast) {
  test::TestEngine engine;
  engine.setBuild(
      {{"Shots",
        {{"objects",
          {camera("Chase", "ChaseCamera", 0), camera("Shot", "CharacterCamera", 0, false),
           camera("Map", "CharacterCamera", 5, false)}}}}});
  engine.loadNow("Shots");
  auto& chase = *test::objectAt(*engine, "Chase").getComponent<ChaseCamera>();
  auto& shot = *test::objectAt(*engine, "Shot").getComponent<CharacterCamera>();
  auto& map = *test::objectAt(*engine, "Map").getComponent<CharacterCamera>();
  test::objectAt(*engine, "Shot").setActive(true);
  EXPECT_TRUE(shot.outranks(chase))
      << "a cut-scene shot switched on over the chase camera takes the view";
  EXPECT_FALSE(chase.outranks(shot));
  test::objectAt(*engine, "Chase").setActive(false);
  test::objectAt(*engine, "Chase").setActive(true);
  EXPECT_TRUE(chase.outranks(shot)) << "switched on again, it is the latest";
  test::objectAt(*engine, "Map").setActive(true);
  test::objectAt(*engine, "Chase").setActive(false);
  test::objectAt(*engine, "Chase").setActive(true);
  EXPECT_TRUE(map.outranks(chase)) << "a higher priority beats a later switch";
}

TEST(RenderComponents, ImpossibleValuesAreRejectedWhenTheSceneLoads) {
  struct Case {
    const char* what;
    json component;
    const char* message;
  };
  const Case cases[] = {
      {"unknown light", json::parse(R"({"type": "Light", "kind": "laser"})"),
       "kind: expected \"directional\""},
      {"too bright", json::parse(R"({"type": "Light", "intensity": 11})"),
       "intensity: expected 0 to 10"},
      {"spot angle", json::parse(R"({"type": "Light", "angle": 0})"),
       "angle: expected 1 to 170 degrees"},
      {"no particles", json::parse(R"({"type": "ParticleEmitter", "count": 0})"),
       "count: expected 1 to 4000"},
      {"no lifetime", json::parse(R"({"type": "ParticleEmitter", "lifetime": 0})"),
       "lifetime: expected above 0 s"},
      {"negative box", json::parse(R"({"type": "ParticleEmitter", "box": [1, -1, 1]})"),
       "box: expected sizes"},
      {"narrow view", json::parse(R"({"type": "ChaseCamera", "fieldOfView": 5})"),
       "fieldOfView: expected 10 to 120"},
      {"short sight", json::parse(R"({"type": "CharacterCamera", "viewDistance": 1})"),
       "viewDistance: expected 20"},
  };
  test::TestEngine engine;
  std::vector<std::pair<std::string, json>> build = {{"Fine", {{"objects", json::array()}}}};
  for (const Case& c : cases)
    build.emplace_back(c.what, json{{"objects", {{{"name", "A"}, {"components", {c.component}}}}}});
  engine.setBuild(build);
  engine.loadNow("Fine");
  for (const Case& c : cases) {
    const auto before = engine.errors().size();
    scenes::load(c.what);
    engine->runFrame();
    const auto errors = engine.errors();
    ASSERT_EQ(errors.size(), before + 1) << c.what;
    EXPECT_NE(errors.back().find(c.message), std::string::npos) << c.what << ": " << errors.back();
    EXPECT_EQ(scenes::activeName(), "Fine") << c.what;
  }
}

TEST(ParticleEmitters, CountTheirAgeFromBeingSwitchedOn) {
  test::TestEngine engine;
  engine.setBuild({{"Rain",
                    {{"objects",
                      {{{"name", "Rain"},
                        {"active", false},
                        {"components", {{{"type", "ParticleEmitter"}}}}}}}}}});
  engine.loadNow("Rain");
  engine.runSeconds(1);
  GameObject& rain = test::objectAt(*engine, "Rain");
  rain.setActive(true);
  engine.runSeconds(0.5);
  EXPECT_NEAR(rain.getComponent<ParticleEmitter>()->age(), 0.5, 1e-6);
  rain.setActive(false);
  engine.runSeconds(0.5);
  rain.setActive(true);
  EXPECT_NEAR(rain.getComponent<ParticleEmitter>()->age(), 0.0, 1e-6)
      << "each switch starts them afresh";
}

}  // namespace
}  // namespace mh
