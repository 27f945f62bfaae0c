// Driver commands come from scripts and tools: any line gives one reply line, never a crash.
// The input is one command line, handled by the driver on the automation test yard. Lines
// whose command would run more than a few frames (a long step or wait) are left out: they only
// take time, and their bounds have tests of their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/driver/automation_driver.h"
#include "engine/scene/internal/json_text.h"
#include "fuzz_game.h"

namespace {

bool runsManyFrames(const nlohmann::json& command) {
  if (!command.is_object() || !command.contains("op")) return false;
  const auto& op = command["op"];
  const auto numberAbove = [&](const char* key, double most) {
    return command.contains(key) && command[key].is_number() && command[key].get<double>() > most;
  };
  return (op == "step" && numberAbove("frames", 3)) ||
         (op == "wait" && numberAbove("seconds", 0.05));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mh::app::AutomationDriver driver(mh::fuzz::gameOn("Yard"), nullptr);
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const auto command = mh::engine::parseJsonText(line, error);
      command && runsManyFrames(*command))
    return 0;
  const std::string reply = driver.handle(line);
  // Every reply is one line of JSON whatever the input.
  if (reply.find('\n') != std::string::npos || !nlohmann::json::accept(reply)) std::abort();
  return 0;
}
