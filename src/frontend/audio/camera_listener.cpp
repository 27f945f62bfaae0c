#include "frontend/audio/camera_listener.h"

#include "engine/core/internal/engine.h"
#include "engine/render/character_camera.h"
#include "engine/render/chase_camera.h"
#include "frontend/audio/mixer.h"

namespace mh::frontend {
namespace {

bool isActiveCamera(const Component& c) {
  return c.isActiveAndEnabled() &&
         (dynamic_cast<const ChaseCamera*>(&c) || dynamic_cast<const CharacterCamera*>(&c));
}

}  // namespace

void CameraListener::frameEnd() {
  const GameObject* camera = nullptr;
  engine_.forEachObject([&](GameObject& object) {
    if (camera || !object.activeInHierarchy()) return;
    for (const auto& c : object.components())
      if (isActiveCamera(*c)) camera = &object;
  });
  if (camera) mixer_.setListener(camera->position(), camera->rotation());
}

}  // namespace mh::frontend
