// The test runner: the engine's and the game's component classes are registered once,
// before any test runs.
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "engine/core/internal/engine_types.h"
#include "engine/core/reflection.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  mh::engine::registerEngineTypes(mh::Registry::get());
  mh::app::registerGameTypes(mh::Registry::get());
  return RUN_ALL_TESTS();
}
