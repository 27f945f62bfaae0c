// Scene loading through the running engine.
#include "engine/scene/scenes.h"

#include "engine/core/internal/engine.h"

namespace mh {
namespace {
engine::Engine& E() { return engine::Engine::current(); }
}  // namespace

namespace scenes {
void load(std::string_view name) { E().scenes().request(name); }
void load(int buildIndex) { E().scenes().request(buildIndex); }
int activeBuildIndex() noexcept { return E().scenes().activeIndex(); }
std::string activeName() { return E().scenes().activeName(); }
int buildCount() noexcept { return static_cast<int>(E().scenes().buildList().size()); }
}  // namespace scenes
}  // namespace mh
