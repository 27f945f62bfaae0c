#include "engine/core/internal/guard.h"

#include <stdexcept>

namespace mh::engine {

void reportFault(const Component* component, std::string_view what, const std::exception& e) {
  std::string where;
  if (component) {
    where = std::string(component->typeName()) + " on " + component->gameObject().path() + ", ";
  }
  log::error("fault in " + where + std::string(what) + ": " + e.what());
}

void reportFault(const Component* component, std::string_view what,
                 const std::exception_ptr& fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    reportFault(component, what, e);
  } catch (...) {
    reportFault(component, what, std::runtime_error("unknown fault"));
  }
}

}  // namespace mh::engine
