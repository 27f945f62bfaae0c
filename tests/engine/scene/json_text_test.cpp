// Scene files and the build list as outside input: text that would overflow the stack or a
// number, a list that names files outside the assets folder or a folder: one clear error,
// never an abort, and no other file quoted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/internal/scene_loader.h"
#include "engine/scene/internal/scene_manager.h"
#include "support/test_engine.h"

namespace mh {
namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

/// A scene whose one object has a Text with `field` set to `value` (JSON text).
std::string sceneWithText(const std::string& field, const std::string& value) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Text", ")" + field + R"(": )" +
         value + "}]}]}";
}

TEST(SceneFileText, OutsizedOrOverflowingValuesGiveOneErrorNamingTheFile) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // Each template holds ten of the next: 10^6 objects from a few lines.
  std::string fanOut = R"({"templates": {)";
  for (int level = 0; level < 6; ++level) {
    fanOut += "\"t" + std::to_string(level) + "\": {\"name\": \"x\", \"children\": [";
    for (int k = 0; k < 10; ++k)
      fanOut +=
          (k ? "," : "") + std::string("{\"template\": \"t") + std::to_string(level + 1) + "\"}";
    fanOut += "]},";
  }
  fanOut += R"("t6": {"name": "leaf"}}, "objects": [{"template": "t0"}]})";
  const Case kCases[] = {
      {"deep text value", sceneWithText("text", nested(100'000)), "nested deeper than 256 levels"},
      {"one level too deep", sceneWithText("text", nested(256)), "nested deeper than 256 levels"},
      {"deep but within the bound", sceneWithText("text", nested(200)),
       "A: Text: text: expected a string, found [[[["},
      {"number overflow", sceneWithText("fontSize", "1e999"),
       "a number beyond the range of numbers"},
      {"negative overflow", sceneWithText("fontSize", "-1e999"), "a number beyond the range"},
      {"a double that is no float", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
       "A: position: expected a list of 3 numbers"},
      {"an unsigned integer that would wrap", sceneWithText("fontSize", "18446744073709551615"),
       "fontSize: expected a 32-bit integer"},
      {"a material colour beyond float range",
       R"({"materials": [{"name": "M", "color": [1e300, 0, 0]}], "objects": []})",
       "material M: color: expected numbers"},
      {"templates that multiply", fanOut, "more than 200000 objects in one scene"},
  };
  test::TestEngine engine;
  for (const Case& c : kCases) {
    const auto file = engine.dir() / "scene.json";
    std::ofstream(file) << c.text;
    std::string error;
    EXPECT_FALSE(engine::readSceneFile(file, error)) << c.what;
    EXPECT_NE(error.find("scene.json"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    EXPECT_LT(error.size(), 1000u) << c.what;
  }
}

TEST(BuildList, EntriesMustNameFilesInsideTheAssetsFolder) {
  test::TempDir dir;
  const auto assets = dir.path() / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(dir.path() / "secret.txt") << "the secret words";
  std::filesystem::create_symlink(dir.path(), assets / "outside");
  const char* kRefused[] = {"/etc/passwd", "../secret.txt", "scenes/../../secret.txt",
                            "outside/secret.txt", ""};
  for (const char* file : kRefused) {
    test::TestEngine engine;
    std::ofstream(assets / "build.json")
        << nlohmann::json{{"scenes", {{{"name", "S"}, {"file", file}}}}}.dump();
    EXPECT_FALSE(engine->scenes().readBuildList(assets)) << file;
    ASSERT_EQ(engine.errors().size(), 1u) << file;
    const std::string error = engine.errors()[0];
    EXPECT_NE(error.find("build.json: entry 0: file: "), std::string::npos) << error;
    EXPECT_EQ(error.find("secret words"), std::string::npos) << "quotes nothing of it: " << error;
  }
}

TEST(BuildList, AFolderOrAMissingFileIsOneErrorWhenItsSceneLoads) {
  test::TempDir dir;
  const auto assets = dir.path() / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "ok.json") << R"({"objects": [{"name": "Here"}]})";
  std::ofstream(assets / "build.json") << R"({"scenes": [{"name": "Ok", "file": "scenes/ok.json"},
    {"name": "Folder", "file": "scenes"}, {"name": "Missing", "file": "scenes/gone.json"}]})";
  test::TestEngine engine;
  auto& scenes = engine->scenes();
  ASSERT_TRUE(scenes.readBuildList(assets));
  engine.loadNow("Ok");
  const struct {
    const char* scene;
    const char* message;
  } kCases[] = {{"Folder", "scenes: is a folder, not a file"},
                {"Missing", "gone.json: no such file"}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(scenes.request(c.scene));
    EXPECT_FALSE(scenes.applyPending()) << c.scene;
    EXPECT_TRUE(engine.loggedError(c.message)) << c.scene;
    EXPECT_EQ(scenes.activeName(), "Ok") << "the running scene stays";
  }
}

}  // namespace
}  // namespace mh
