#pragma once
// The placement hooks' way to the ad manager. Internal to src/ads.

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/ads/ads_manager.h"

namespace mh {

/// The live ad manager, or nullptr after an error naming the hook and what it wanted: a
/// scene that carries a hook needs the manager that the splash scene creates.
[[nodiscard]] inline AdsManager* managerForHook(std::string_view hook, std::string_view request) {
  if (AdsManager* manager = AdsManager::instance.get()) return manager;
  log::error(std::string(hook) + ": no ad manager for " + std::string(request) +
             " (the splash scene creates it)");
  return nullptr;
}

}  // namespace mh
