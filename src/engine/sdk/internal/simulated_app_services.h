#pragma once
// The simulated app-services SDK behind appservices::service(). The dependency status that
// the check yields is a setting. The check runs on a worker thread, as the real one does,
// and only its result crosses to the main thread. The crash reporter runs from the start of
// the process, writing into the data folder's crashes/; starting the SDK (its default app)
// marks its reports as collected.

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/sdk/app_services.h"

namespace mh::engine {

class SimulatedAppServices final : public appservices::AppServices {
 public:
  /// The engine must outlive it: its checks post their results to the engine's queue.
  SimulatedAppServices() = default;
  /// Waits for the checks still running; if this SDK started, crash reports are no longer
  /// collected and its uncaught-exception switch goes back off.
  ~SimulatedAppServices() override;

  /// Makes appservices::service() answer this SDK (until another is made current or it dies).
  void makeCurrent() noexcept;

  /// The status that checks started from now on yield (default available).
  void setDependencyStatus(appservices::DependencyStatus status) noexcept;
  [[nodiscard]] appservices::DependencyStatus dependencyStatus() const noexcept;
  /// The default app was got, and with it crash reports are collected.
  [[nodiscard]] bool started() const noexcept { return started_; }

  // --- appservices::AppServices ---------------------------------------------------------------
  void checkAndFixDependencies(
      std::function<void(appservices::DependencyStatus status)> onDone) override;
  const appservices::AppInstance& defaultApp() override;
  void setReportUncaughtExceptionsAsFatal(bool fatal) override;

 private:
  appservices::DependencyStatus status_ = appservices::DependencyStatus::available;
  appservices::AppInstance defaultApp_{"default"};
  bool started_ = false;           // the default app was got: crash reports are collected
  bool reportExceptions_ = false;  // as set by the game, applied once started
  // Cleared when this SDK dies: results of checks still queued for the main thread drop.
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  std::vector<std::thread> workers_;
};

}  // namespace mh::engine
