#pragma once
// The app-services SDK as the game sees it: a check of its dependencies, its default app
// instance (getting it starts the SDK, which then collects the crash reports), and the switch
// that makes uncaught exceptions fatal crash reports. Reach the live one with
// appservices::service().

#include <functional>
#include <string>
#include <string_view>

namespace mh::appservices {

enum class DependencyStatus {
  available,              ///< everything the SDK needs is there
  unavailableDisabled,    ///< a needed system service is switched off
  unavailableInvalid,     ///< a needed system service is not valid
  unavailableMissing,     ///< a needed system service is not installed
  unavailablePermission,  ///< the app lacks a permission it needs
  unavailableUpdating,    ///< a needed system service is being updated
  unavailableOther,       ///< anything else
};

/// "available", "unavailable_disabled", "unavailable_invalid", "unavailable_missing",
/// "unavailable_permission", "unavailable_updating" or "unavailable_other".
[[nodiscard]] constexpr std::string_view statusName(DependencyStatus status) noexcept {
  switch (status) {
    case DependencyStatus::available:
      return "available";
    case DependencyStatus::unavailableDisabled:
      return "unavailable_disabled";
    case DependencyStatus::unavailableInvalid:
      return "unavailable_invalid";
    case DependencyStatus::unavailableMissing:
      return "unavailable_missing";
    case DependencyStatus::unavailablePermission:
      return "unavailable_permission";
    case DependencyStatus::unavailableUpdating:
      return "unavailable_updating";
    case DependencyStatus::unavailableOther:
      return "unavailable_other";
  }
  return "?";
}

struct AppInstance {
  std::string name;  ///< "default" for the default instance
};

class AppServices {
 public:
  AppServices() = default;
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;
  virtual ~AppServices() = default;

  /// Checks, and fixes where it can, what the SDK needs, on a worker thread; `onDone` then
  /// runs on the main thread with the status, in a later frame.
  virtual void checkAndFixDependencies(std::function<void(DependencyStatus status)> onDone) = 0;
  /// The default app instance. The first call starts the SDK: from then on the crash reports
  /// (written for any crash since the process started) are collected by it.
  virtual const AppInstance& defaultApp() = 0;
  /// When set, an uncaught exception is reported as a fatal crash (its type and message)
  /// rather than as the abort it ends in.
  virtual void setReportUncaughtExceptionsAsFatal(bool fatal) = 0;
};

/// The live app-services SDK. Calling it when none is installed is a programmer's mistake:
/// it writes an error and aborts.
[[nodiscard]] AppServices& service();

}  // namespace mh::appservices
