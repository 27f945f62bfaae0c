#include "app/game_start.h"

#include <cstdio>

#include "app/game_types.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace mh::app {

std::unique_ptr<Game> startGame(const Options& options) {
  registerGameTypes(Registry::get());
  engine::EngineOptions eo;
  eo.assetsDir = options.assetsDir;
  eo.dataDir = options.dataDir;
  eo.deviceMemoryMB = options.deviceMemoryMB;
  eo.desktop = !options.headless && !options.automate;
  auto game = std::make_unique<Game>();
  game->engine = std::make_unique<engine::Engine>(eo);
  engine::Engine& e = *game->engine;

  // The first scene's components may reach the SDKs as they are created.
  const auto& dataDir = e.options().dataDir;
  game->ads = std::make_unique<engine::SimulatedAdNetwork>(e);
  game->consent = std::make_unique<engine::SimulatedConsent>(dataDir);
  game->appServices = std::make_unique<engine::SimulatedAppServices>();
  game->ads->makeCurrent();
  game->consent->makeCurrent();
  game->appServices->makeCurrent();
  options.sdk.applyTo(*game->ads, *game->consent, *game->appServices);

  auto& scenes = e.scenes();
  if (!scenes.readBuildList(e.options().assetsDir)) return nullptr;
  const bool asked = options.scene.empty() ? scenes.request(0) : scenes.request(options.scene);
  if (!asked || !scenes.applyPending()) {
    std::fprintf(stderr, "mudhaul: the first scene could not be loaded\n");
    return nullptr;
  }
  return game;
}

}  // namespace mh::app
