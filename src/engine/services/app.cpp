// The platform's free functions, served by the running engine.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/internal/engine.h"
#include "engine/services/internal/prefs_store.h"
#include "engine/services/app.h"
#include "engine/audio/audio_source.h"
#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/services/prefs.h"
#include "engine/core/reflection.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scenes.h"
#include "engine/core/time.h"
#include "engine/core/internal/guard.h"

extern char** environ;

namespace mh {
namespace {
engine::Engine& E() { return engine::Engine::current(); }
}  // namespace

namespace time {
double time() noexcept { return E().time(); }
float deltaTime() noexcept { return E().deltaTime(); }
float timeScale() noexcept { return E().timeScale(); }
void setTimeScale(float scale) noexcept { E().setTimeScale(scale); }
long long frameCount() noexcept { return E().frameCount(); }
double sinceStartup() noexcept {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace time

void postToMainThread(std::function<void()> work) { E().post(std::move(work)); }

namespace prefs {
int getInt(std::string_view key) { return E().prefs().getInt(key); }
float getFloat(std::string_view key) { return E().prefs().getFloat(key); }
void setInt(std::string_view key, int value) { E().prefs().setInt(key, value); }
void setFloat(std::string_view key, float value) { E().prefs().setFloat(key, value); }
}  // namespace prefs

namespace scenes {
void load(std::string_view name) { E().scenes().request(name); }
void load(int buildIndex) { E().scenes().request(buildIndex); }
int activeBuildIndex() noexcept { return E().scenes().activeIndex(); }
std::string activeName() { return E().scenes().activeName(); }
int buildCount() noexcept { return static_cast<int>(E().scenes().buildList().size()); }
}  // namespace scenes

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

namespace audio {
float listenerVolume() noexcept { return E().app().listenerVolume; }
void setListenerVolume(float volume) noexcept {
  E().app().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace audio

namespace render {
Handle<Material> skyMaterial() noexcept { return E().app().sky; }
void setSkyMaterial(Handle<Material> material) noexcept { E().app().sky = material; }
}  // namespace render

void invokeBinding(const Binding& b) {
  GameObject* target = b.target.get();
  if (!target) {
    log::error("binding to " + b.component + "." + b.handler + ": its target object is gone");
    return;
  }
  const TypeInfo* type = Registry::get().find(b.component);
  const HandlerInfo* h = type ? type->handler(b.handler) : nullptr;
  if (!h) {
    log::error("binding on " + target->path() + ": " + b.component + " has no handler " + b.handler);
    return;
  }
  Component* c = nullptr;
  for (const auto& comp : target->components())
    if (comp->engineState().type == type) {
      c = comp.get();
      break;
    }
  if (!c) {
    log::error("binding on " + target->path() + ": the object has no " + b.component);
    return;
  }
  engine::guarded(c, b.handler, [&] { h->call(*c, b.arg); });
}

}  // namespace mh
