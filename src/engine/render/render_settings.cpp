// The running scene's drawing state.
#include "engine/render/render_settings.h"

#include <utility>

#include "engine/core/internal/engine.h"

namespace mh {
namespace {
engine::Engine& E() { return engine::Engine::current(); }
}  // namespace

namespace render {
Handle<Material> skyMaterial() noexcept { return E().app().sky; }
void setSkyMaterial(Handle<Material> material) noexcept { E().app().sky = std::move(material); }
}  // namespace render
}  // namespace mh
