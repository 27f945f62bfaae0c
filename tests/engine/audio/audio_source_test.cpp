// Audio sources as scenes give them: the clip must be one the game makes, the volume and the
// reach of a source placed in the world must be in their ranges; a good one loads as given.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/scenes.h"
#include "support/test_engine.h"

namespace mh {
namespace {

using nlohmann::json;

json sceneWith(const json& source) {
  json component = source;
  component["type"] = "AudioSource";
  return {{"objects", {{{"name", "Speaker"}, {"components", {component}}}}}};
}

TEST(AudioSourceFields, OutOfRangeValuesAreRejectedWithTheFieldNamed) {
  struct Case {
    const char* what;
    json source;
    const char* message;
  };
  const Case cases[] = {
      {"unknown clip", {{"clip", "kazoo"}}, "clip: unknown clip \"kazoo\""},
      {"loud", {{"clip", "horn"}, {"volume", 1.5}}, "volume: expected 0 to 1"},
      {"no reach",
       {{"clip", "horn"}, {"spatial", true}, {"maxDistance", 0}},
       "maxDistance: expected above 0"},
      {"negative reach", {{"clip", "horn"}, {"maxDistance", -5}}, "maxDistance: expected above 0"},
      {"too far", {{"clip", "horn"}, {"maxDistance", 20000}}, "at most 10000 m"},
      {"not a flag", {{"clip", "horn"}, {"spatial", "yes"}}, "spatial: expected"},
  };
  test::TestEngine engine;
  std::vector<std::pair<std::string, json>> build = {
      {"Good",
       sceneWith(
           {{"clip", "engine_loop"}, {"loop", true}, {"spatial", true}, {"maxDistance", 35}})}};
  for (const Case& c : cases) build.emplace_back(c.what, sceneWith(c.source));
  engine.setBuild(build);
  engine.loadNow("Good");
  const auto& good = *test::objectAt(*engine, "Speaker").getComponent<AudioSource>();
  EXPECT_TRUE(good.spatial);
  EXPECT_EQ(good.maxDistance, 35);
  EXPECT_GT(audio::clipLength(good.clip), 0) << "the running engine's note is a catalog clip";
  for (const Case& c : cases) {
    const auto before = engine.errors().size();
    scenes::load(c.what);
    engine->runFrame();
    const auto errors = engine.errors();
    ASSERT_EQ(errors.size(), before + 1) << c.what;
    EXPECT_NE(errors.back().find(c.message), std::string::npos) << c.what << ": " << errors.back();
    EXPECT_EQ(scenes::activeName(), "Good") << c.what;
  }
}

}  // namespace
}  // namespace mh
