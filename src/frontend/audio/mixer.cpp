#include "frontend/audio/mixer.h"

#include "engine/core/internal/engine.h"

namespace mh::frontend {

Mixer::Mixer(engine::Engine& engine, const ClipBank& clips)
    : engine_(engine), capture_(clips), renderer_(clips) {}

void Mixer::frameEnd() {
  if (muteWhile_) setMuted(muteWhile_());
  MixSnapshot& snapshot = snapshots_.back();
  capture_.capture(engine_, snapshot);
  snapshot.listenerPosition = listenerPosition_;
  snapshot.listenerRotation = listenerRotation_;
  snapshots_.publish();
}

void Mixer::setListener(const Vec3& position, const Quat& rotation) noexcept {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

void Mixer::mix(std::span<float> frames) noexcept {
  if (snapshots_.fetch()) renderer_.follow(snapshots_.front());
  renderer_.render(frames, muted());
}

}  // namespace mh::frontend
