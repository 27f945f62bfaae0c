#include "engine/sdk/internal/simulated_app_services.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/sdk/internal/crash_reporter.h"

namespace mh::engine {
namespace {

appservices::AppServices* gCurrent = nullptr;

}  // namespace

SimulatedAppServices::~SimulatedAppServices() {
  if (gCurrent == this) gCurrent = nullptr;
  *alive_ = false;
  for (std::thread& worker : workers_) worker.join();
  if (started_) {
    crash_reporter::setCollected(false);
    crash_reporter::setReportUncaughtExceptions(false);
  }
}

void SimulatedAppServices::makeCurrent() noexcept { gCurrent = this; }

void SimulatedAppServices::setDependencyStatus(appservices::DependencyStatus status) noexcept {
  status_ = status;
}

appservices::DependencyStatus SimulatedAppServices::dependencyStatus() const noexcept {
  return status_;
}

void SimulatedAppServices::checkAndFixDependencies(
    std::function<void(appservices::DependencyStatus)> onDone) {
  // The worker sees only its own copies and the queue; the callback, which may touch the
  // game, runs on the main thread.
  workers_.emplace_back(
      [status = dependencyStatus(), alive = alive_, onDone = std::move(onDone)]() mutable {
        postToMainThread([alive = std::move(alive), onDone = std::move(onDone), status] {
          if (*alive && onDone) onDone(status);
        });
      });
}

const appservices::AppInstance& SimulatedAppServices::defaultApp() {
  if (!started_) {
    started_ = true;
    crash_reporter::setReportUncaughtExceptions(reportExceptions_);
    crash_reporter::setCollected(true);
  }
  return defaultApp_;
}

void SimulatedAppServices::setReportUncaughtExceptionsAsFatal(bool fatal) {
  reportExceptions_ = fatal;
  if (started_) crash_reporter::setReportUncaughtExceptions(fatal);
}

}  // namespace mh::engine

namespace mh::appservices {

AppServices& service() {
  if (!engine::gCurrent) {
    log::error("appservices::service() called with no app-services SDK installed");
    std::abort();
  }
  return *engine::gCurrent;
}

}  // namespace mh::appservices
