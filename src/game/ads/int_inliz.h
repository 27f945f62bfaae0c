#pragma once
// The app-services start-up component: when it starts, it asks the app-services SDK to
// check (and fix) its dependencies. When every dependency is there it starts the SDK (its
// default app) and makes uncaught exceptions fatal crash reports; otherwise it writes one
// error line naming the status, and crash reporting stays unconfigured. It runs beside the
// ad start-up chain, independent of it.
//
// The check's answer touches only the SDK and the log, never this component, so it holds
// good after the splash that carries the component has gone.

#include "engine/core/component.h"
#include "engine/sdk/app_services.h"

namespace mh {

template <class C>
class Describe;

class int_inliz final : public Component {
 public:
  static void describe(Describe<int_inliz>& d);

  /// Starts the dependency check.
  void onStart() override;

 private:
  static void onDependenciesChecked(appservices::DependencyStatus status);
};

}  // namespace mh
