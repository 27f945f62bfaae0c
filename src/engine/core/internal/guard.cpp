#include "engine/core/internal/guard.h"

namespace mh::engine {

void reportFault(const Component* component, std::string_view what, const std::exception& e) {
  std::string where;
  if (component) {
    where = std::string(component->typeName()) + " on " + component->gameObject().path() + ", ";
  }
  log::error("fault in " + where + std::string(what) + ": " + e.what());
}

}  // namespace mh::engine
