#include "engine/render/character_camera.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/time.h"
#include "engine/render/internal/camera_follow.h"

namespace mh {

void CharacterCamera::describe(Describe<CharacterCamera>& d) {
  d.field("target", &CharacterCamera::target)
      .field("distance", &CharacterCamera::distance)
      .field("height", &CharacterCamera::height)
      .field("lookHeight", &CharacterCamera::lookHeight)
      .field("followSpeed", &CharacterCamera::followSpeed);
  describeCamera(d);
  d.check([](const CharacterCamera& c) -> std::string {
    if (std::string shared = checkCamera(c); !shared.empty()) return shared;
    if (!(std::isfinite(c.distance) && c.distance >= 0)) return "distance: expected 0 m or more";
    if (!(std::isfinite(c.followSpeed) && c.followSpeed > 0))
      return "followSpeed: expected above 0 (1/s)";
    return "";
  });
}

void CharacterCamera::snap() {
  if (GameObject* t = target.get())
    engine::followTarget(gameObject(), *t, distance, height, lookHeight, followSpeed, 0, true);
}

void CharacterCamera::onEnable() {
  markActivated();
  snap();
}

void CharacterCamera::onLateUpdate() {
  if (GameObject* t = target.get())
    engine::followTarget(gameObject(), *t, distance, height, lookHeight, followSpeed,
                         time::deltaTime(), false);
}

}  // namespace mh
