// Scene files are designer data from outside: any bytes read as a scene file give a scene or
// one error, never a crash, a hang or a leak. The input is parsed as the loader parses a
// file and then read and validated against the game's component classes (the scene is not
// put in play).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/internal/json_text.h"
#include "engine/scene/internal/scene_loader.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Components are made inside an engine, as a load makes them.
  (void)mh::fuzz::gameOn("Yard");
  std::string error;
  const auto doc =
      mh::engine::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (doc) (void)mh::engine::readSceneJson(*doc, "fuzz.json", error);
  return 0;
}
