#pragma once
// Puts the mixer's listener where the player's view is: each frame, at the camera the window
// shows, the active one that outranks the others (Camera::outranks: the highest priority,
// then the one switched on last). A frame with no active camera leaves the listener where it
// was. Added to the engine before the mixer, so the frame's snapshot has the frame's pose.

#include "engine/core/internal/engine_system.h"

namespace mh {
namespace engine {
class Engine;
}

namespace frontend {

class Mixer;

class CameraListener final : public engine::EngineSystem {
 public:
  /// Both must outlive this.
  CameraListener(const engine::Engine& engine, Mixer& mixer) : engine_(engine), mixer_(mixer) {}
  void frameEnd() override;

 private:
  const engine::Engine& engine_;
  Mixer& mixer_;
};

}  // namespace frontend
}  // namespace mh
