// The app process, served by the running engine.
#include "engine/services/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string_view>
#include <thread>

#include "engine/core/internal/engine.h"
#include "engine/core/log.h"

extern char** environ;

namespace mh {
namespace {
engine::Engine& E() { return engine::Engine::current(); }

// What keeps `url` from being a link the game may open, or nothing: it starts with one of the
// schemes the game links to (letter case ignored) and holds no control characters.
std::string_view whyNotALink(std::string_view url) {
  const auto colon = url.find(':');
  std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (scheme != "http" && scheme != "https" && scheme != "mailto") {
    return "it does not start with http:, https: or mailto:";
  }
  if (colon + 1 == url.size()) return "nothing follows its scheme";
  for (const char c : url) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "it holds a control character";
  }
  return {};
}
}  // namespace

namespace app {
void openUrl(const std::string& url) {
  if (const std::string_view wrong = whyNotALink(url); !wrong.empty()) {
    log::error("open url: refused '" + log::excerpt(url) + "': " + std::string(wrong));
    return;
  }
  E().app().openedUrls.push_back(url);
  if (!E().options().desktop) {
    log::info("open url: " + log::excerpt(url));
    return;
  }
  // The URL is one argument of the desktop's handler; no shell ever sees it. The handler takes
  // no "--", and needs none: a link starts with its scheme, never with "-".
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    log::error("could not open url: " + log::excerpt(url));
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
