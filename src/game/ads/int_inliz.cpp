#include "game/ads/int_inliz.h"

#include <string>

#include "engine/core/describe.h"
#include "engine/core/log.h"

namespace mh {

void int_inliz::describe(Describe<int_inliz>&) {}

void int_inliz::onStart() {
  appservices::service().checkAndFixDependencies(&int_inliz::onDependenciesChecked);
}

void int_inliz::onDependenciesChecked(appservices::DependencyStatus status) {
  if (status != appservices::DependencyStatus::available) {
    log::error("int_inliz: could not resolve all app-services dependencies: " +
               std::string(appservices::statusName(status)));
    return;
  }
  (void)appservices::service().defaultApp();  // getting it starts the SDK
  appservices::service().setReportUncaughtExceptionsAsFatal(true);
}

}  // namespace mh
