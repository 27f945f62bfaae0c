// The listener volume of the running engine.
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/core/internal/engine.h"

namespace mh::audio {

float listenerVolume() noexcept { return engine::Engine::current().app().listenerVolume; }

void setListenerVolume(float volume) noexcept {
  engine::Engine::current().app().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace mh::audio
