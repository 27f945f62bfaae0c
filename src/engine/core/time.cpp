// Game time, read from the running engine.
#include "engine/core/time.h"

#include <chrono>

#include "engine/core/internal/engine.h"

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
}  // namespace mh
