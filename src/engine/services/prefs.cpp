// The preference store of the running engine.
#include "engine/services/prefs.h"

#include "engine/core/internal/engine.h"
#include "engine/services/internal/prefs_store.h"

namespace mh {
namespace {
engine::Engine& E() { return engine::Engine::current(); }
}  // namespace

namespace prefs {
int getInt(std::string_view key) { return E().prefs().getInt(key); }
float getFloat(std::string_view key) { return E().prefs().getFloat(key); }
void setInt(std::string_view key, int value) { E().prefs().setInt(key, value); }
void setFloat(std::string_view key, float value) { E().prefs().setFloat(key, value); }
}  // namespace prefs
}  // namespace mh
