// The main-thread queue of the running engine.
#include "engine/core/main_thread.h"

#include "engine/core/internal/engine.h"

namespace mh {
namespace {
engine::Engine& E() { return engine::Engine::current(); }
}  // namespace

void postToMainThread(std::function<void()> work) { E().post(std::move(work)); }

}  // namespace mh
