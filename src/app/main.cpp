// mudhaul: the game. Opens the desktop window (without a display: plays the built-in demo
// headless), runs headless (--headless), or under the automation driver (--automate, with
// the window too given --window).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/driver/automation_driver.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/process_start.h"
#include "app/window_runner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = mh::app::parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "mudhaul: %s\n%s", error.c_str(), mh::app::usage());
    return 2;
  }
  if (options->help) {
    std::fputs(mh::app::usage(), stdout);
    return 0;
  }
  mh::app::prepareProcess(*options);
  if (options->automate) return mh::app::runAutomation(*options);
  if (options->headless) return mh::app::runHeadless(*options);
  return mh::app::runWindow(*options);
}
