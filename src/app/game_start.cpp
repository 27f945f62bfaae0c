#include "app/game_start.h"

#include <cstdio>

#include "platform/log.h"

namespace mh::app {

std::unique_ptr<engine::Engine> startGame(const Options& options) {
  engine::EngineOptions eo;
  eo.assetsDir = options.assetsDir;
  eo.dataDir = options.dataDir;
  eo.deviceMemoryMB = options.deviceMemoryMB;
  eo.desktop = !options.headless;
  auto engine = std::make_unique<engine::Engine>(eo);
  auto& scenes = engine->scenes();
  if (!scenes.readBuildList(engine->options().assetsDir)) return nullptr;
  const bool asked = options.scene.empty() ? scenes.request(0) : scenes.request(options.scene);
  if (!asked || !scenes.applyPending()) {
    std::fprintf(stderr, "mudhaul: the first scene could not be loaded\n");
    return nullptr;
  }
  return engine;
}

}  // namespace mh::app
