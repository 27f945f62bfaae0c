#include "frontend/audio/camera_listener.h"

#include "engine/core/internal/engine.h"
#include "engine/render/camera.h"
#include "frontend/audio/mixer.h"

namespace mh::frontend {

void CameraListener::frameEnd() {
  const Camera* view = nullptr;
  engine_.forEachObject([&](GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
      const auto* camera = dynamic_cast<const Camera*>(c.get());
      if (camera && camera->isActiveAndEnabled() && (!view || camera->outranks(*view)))
        view = camera;
    }
  });
  if (view) mixer_.setListener(view->gameObject().position(), view->gameObject().rotation());
}

}  // namespace mh::frontend
