#include "fuzz_game.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace mh::fuzz {

engine::Engine& gameOn(const char* scene) {
  static std::unique_ptr<engine::Engine> engine;
  if (engine) return *engine;
  log::setEcho(false);
  app::registerGameTypes(Registry::get());
  engine::EngineOptions options;
  options.assetsDir = MUDHAUL_FUZZ_ASSETS;
  options.dataDir =
      std::filesystem::temp_directory_path() / ("mudhaul-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(options.dataDir);
  engine = std::make_unique<engine::Engine>(options);
  auto& scenes = engine->scenes();
  if (!scenes.readBuildList(options.assetsDir) || !scenes.request(scene) ||
      !scenes.applyPending()) {
    std::fprintf(stderr, "fuzz: the scene %s of %s does not load\n", scene, MUDHAUL_FUZZ_ASSETS);
    std::abort();
  }
  engine->runFrame();
  return *engine;
}

}  // namespace mh::fuzz
