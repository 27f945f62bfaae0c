// The test runner: the engine's and the game's component classes are registered once,
// before any test runs. Run as `--hold-lock FILE`, it is the helper of support/lock_holder.h.
#include <gtest/gtest.h>

#include <string_view>

#include "app/game_types.h"
#include "engine/core/internal/engine_types.h"
#include "engine/core/registry.h"
#include "support/lock_holder.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--hold-lock") return mh::test::holdLock(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  mh::engine::registerEngineTypes(mh::Registry::get());
  mh::app::registerGameTypes(mh::Registry::get());
  return RUN_ALL_TESTS();
}
