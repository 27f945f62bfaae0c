// Refs name scene objects, components, fields and statics: any text either names something,
// whose value is then read as get reads it, or is refused with a DriverError; nothing else
// escapes and nothing crashes. The input is the ref itself, resolved on the automation test
// track (a vehicle with wheels, a body, markers and triggers).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/driver/driver_error.h"
#include "app/driver/ref_resolver.h"
#include "app/driver/value_reader.h"
#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& engine = mh::fuzz::gameOn("Track");
  const std::string_view ref(reinterpret_cast<const char*>(data), size);
  try {
    (void)mh::app::readTarget(mh::app::resolveRef(ref, engine), engine);
  } catch (const mh::app::DriverError&) {
  }
  return 0;
}
