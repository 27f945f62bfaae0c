#pragma once
// The consent start-up component: 0.25 s after it starts it asks the consent service for
// fresh consent information, shows the consent form when one is required, and starts the ad
// service (AdsManager::InitializeAdmob) only when consent allows ads. Nothing else starts
// the ad service.
//
// When the consent information cannot be fetched, the next scene of the build starts loading
// at once and the ad service stays unstarted for the run. A consent form error, or consent
// that allows no ads, leaves it unstarted too. Errors go to the error log.
//
// The consent flow can outlive the splash scene that carries this component: the
// information's answer does nothing once the component is gone (the splash has moved on by
// itself), and the form's answer reaches only the long-lived manager, through its handle.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/sdk/consent_service.h"

namespace mh {

template <class C>
class Describe;

class UmpManager final : public Component {
 public:
  static void describe(Describe<UmpManager>& d);

  /// Schedules FuncStart after 0.25 s.
  void onStart() override;
  /// Asks for fresh consent information for a user who is not under the age of consent.
  void FuncStart();

  Handle<GameObject> _consentForm;  // designer field; the consent service owns its form

 private:
  void OnConsentInfoUpdated(const std::optional<consent::ConsentError>& error);
  static void OnConsentFormDone(const std::optional<consent::ConsentError>& formError);
};

}  // namespace mh
