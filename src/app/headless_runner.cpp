#include "app/headless_runner.h"

#include <cstdio>

#include "app/game_start.h"
#include "engine/engine.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace mh::app {

int runHeadless(const Options& options) {
  auto game = startGame(options);
  if (!game) return 1;
  engine::Engine* engine = game->engine.get();
  const double seconds = options.seconds > 0 ? options.seconds : 60.0;
  std::string lastScene;
  while (engine->time() + 1e-9 < seconds && !engine->app().quitRequested) {
    engine->runFrame();
    if (engine->scenes().activeName() != lastScene) {
      lastScene = engine->scenes().activeName();
      std::printf("t=%.2fs scene \"%s\" (build index %d)\n", engine->time(), lastScene.c_str(),
                  engine->scenes().activeIndex());
    }
  }
  std::printf("ran %lld frames, %.2f s of game time\n", engine->frameCount(), engine->time());
  return 0;
}

}  // namespace mh::app
