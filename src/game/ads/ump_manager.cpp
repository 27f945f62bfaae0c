#include "game/ads/ump_manager.h"

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/scene/scenes.h"
#include "game/ads/ads_manager.h"

namespace mh {

namespace {

/// The wait before the consent request, s.
constexpr double kConsentRequestDelay = 0.25;

}  // namespace

void UmpManager::describe(Describe<UmpManager>& d) {
  d.field("_consentForm", &UmpManager::_consentForm);
  d.handler("FuncStart", &UmpManager::FuncStart);
}

void UmpManager::onStart() { invoke(&UmpManager::FuncStart, kConsentRequestDelay); }

void UmpManager::FuncStart() {
  consent::RequestParameters parameters;
  parameters.underAgeOfConsent = false;
  consent::service().requestInfoUpdate(
      parameters,
      [self = Handle<UmpManager>(this)](const std::optional<consent::ConsentError>& error) {
        if (self) self->OnConsentInfoUpdated(error);
      });
}

void UmpManager::OnConsentInfoUpdated(const std::optional<consent::ConsentError>& error) {
  if (error) {
    scenes::load(scenes::activeBuildIndex() + 1);
    log::error("UmpManager: consent information could not be updated: " + error->message);
    return;
  }
  consent::service().loadAndShowFormIfRequired(
      [](const std::optional<consent::ConsentError>& formError) { OnConsentFormDone(formError); });
}

void UmpManager::OnConsentFormDone(const std::optional<consent::ConsentError>& formError) {
  if (formError) {
    log::error("UmpManager: consent form failed: " + formError->message);
    return;
  }
  if (consent::service().canRequestAds() && AdsManager::instance)
    AdsManager::instance->InitializeAdmob();
}

}  // namespace mh
