// The app process, served by the running engine.
#include "engine/services/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/internal/engine.h"
#include "engine/core/log.h"

extern char** environ;

namespace mh {
namespace {
engine::Engine& E() { return engine::Engine::current(); }
}  // namespace

namespace app {
void openUrl(const std::string& url) {
  E().app().openedUrls.push_back(url);
  if (!E().options().desktop) {
    log::info("open url: " + url);
    return;
  }
  // The URL is one argument of the desktop's handler; no shell ever sees it.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    log::error("could not open url: " + url);
    return;
  }
  // Reap it without waiting on the main thread.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
void quit() { E().app().quitRequested = true; }
bool quitRequested() noexcept { return E().app().quitRequested; }
const std::vector<std::string>& openedUrls() noexcept { return E().app().openedUrls; }
int deviceMemoryMB() noexcept { return E().deviceMemoryMB(); }
void setSleepTimeout(int seconds) noexcept { E().app().sleepTimeout = seconds; }
int sleepTimeout() noexcept { return E().app().sleepTimeout; }
}  // namespace app

}  // namespace mh
