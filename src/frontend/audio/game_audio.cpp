#include "frontend/audio/game_audio.h"

#include <cstdio>

#include "engine/core/internal/engine.h"
#include "engine/core/log.h"

namespace mh::frontend {

GameAudio::GameAudio(engine::Engine& engine)
    : engine_(engine), mixer_(engine, clips_), listener_(engine, mixer_) {
  char took[64];
  std::snprintf(took, sizeof took, "%.0f ms", clips_.synthesisSeconds() * 1000);
  log::info(std::string("sound: ") + std::to_string(clips_.size()) + " clips synthesised in " +
            took);
  engine_.addSystem(listener_);
  engine_.addSystem(mixer_);
  device_ = std::make_unique<SdlAudioDevice>(mixer_);
}

GameAudio::~GameAudio() {
  device_.reset();
  engine_.removeSystem(mixer_);
  engine_.removeSystem(listener_);
}

}  // namespace mh::frontend
