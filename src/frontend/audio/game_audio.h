#pragma once
// The game's sound as the desktop front-end runs it: the clips synthesised at start, the
// mixer and the camera listener added to the engine, and the sound device (SDL) pulling the
// mix. Without a device it runs all the same, silent. Created after the engine's start and
// gone before the engine.

#include <memory>

#include "frontend/audio/camera_listener.h"
#include "frontend/audio/clip_bank.h"
#include "frontend/audio/internal/sdl_audio_device.h"
#include "frontend/audio/mixer.h"

namespace mh {
namespace engine {
class Engine;
}

namespace frontend {

class GameAudio {
 public:
  /// Synthesises the clips (a fraction of a second), then starts the sound.
  explicit GameAudio(engine::Engine& engine);
  /// Stops the device first, then leaves the engine's frame loop.
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  [[nodiscard]] Mixer& mixer() noexcept { return mixer_; }
  [[nodiscard]] const ClipBank& clips() const noexcept { return clips_; }
  [[nodiscard]] const SdlAudioDevice& device() const noexcept { return *device_; }

 private:
  engine::Engine& engine_;
  ClipBank clips_;
  Mixer mixer_;
  CameraListener listener_;
  std::unique_ptr<SdlAudioDevice> device_;  // last made, first gone: it calls the mixer
};

}  // namespace frontend
}  // namespace mh
