#pragma once
// The command line of `mudhaul`.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/internal/sdk_options.h"

namespace mh::app {

struct Options {
  bool headless = false;  ///< --headless: no window
  bool automate = false;  ///< --automate: the automation driver on stdin / stdout
  bool window = false;    ///< --window [WxH]: a window (under the driver too)
  int width = 1280;       ///< window size, px (--window WxH)
  int height = 720;
  bool fullscreen = false;           ///< --fullscreen
  bool vsync = true;                 ///< --no-vsync turns it off
  bool sound = true;                 ///< --no-sound: the window plays silent (no clips made)
  std::filesystem::path screenshot;  ///< --screenshot FILE: a PNG of the window, once
  double after = 0;                  ///< --after S: the screenshot after S s of game time
  double seconds = 0;                ///< --seconds S: headless run length in game time; 0 = 60
  std::string scene;                 ///< --scene NAME: start there instead of build index 0
  std::filesystem::path record;      ///< --record FILE: each level run written as a replay
  std::filesystem::path replay;      ///< --replay FILE: a recorded level run played back
  std::filesystem::path dataDir;     ///< --data-dir DIR
  std::filesystem::path assetsDir;   ///< --assets DIR
  int deviceMemoryMB = 0;            ///< --device-memory MB; 0 = the machine's own
  engine::SdkOptions sdk;            ///< --consent, --ads-fill, --ads-latency, --app-services
  bool help = false;                 ///< --help
};

/// Parses the arguments after the program name; answers an error message on bad input.
[[nodiscard]] std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                                  std::string& error);
[[nodiscard]] const char* usage() noexcept;

}  // namespace mh::app
