#include "app/process_start.h"

#include <csignal>

#include "engine/core/internal/engine.h"
#include "engine/sdk/internal/crash_reporter.h"

namespace mh::app {

void prepareProcess(const Options& options) {
  // A write past the limit then fails with EFBIG, which the writer reports.
  std::signal(SIGXFSZ, SIG_IGN);
  const auto dataDir = options.dataDir.empty() ? engine::defaultDataDir() : options.dataDir;
  engine::crash_reporter::start(dataDir / "crashes");
}

}  // namespace mh::app
