#pragma once
// Takes, on the main thread, the snapshot of what plays (MixSnapshot): every playing source
// on an object active in the hierarchy whose clip the bank has and that has not played to
// its end, in scene order, with the vehicle it rides on where there is one. Each source is
// given an id it keeps while it lives, so the audio thread can tell a source it knows from
// a new one.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "frontend/audio/clip_bank.h"
#include "frontend/audio/mix_snapshot.h"

namespace mh {
class GameObject;
namespace engine {
class Engine;
}

namespace frontend {

class SourceCapture {
 public:
  explicit SourceCapture(const ClipBank& clips) : clips_(clips) {}

  /// Fills `into` with the scene's playing sources and the listener volume (the listener's
  /// pose is the caller's to set).
  void capture(engine::Engine& engine, MixSnapshot& into);

 private:
  struct Known {
    Handle<AudioSource> source;
    std::uint32_t id = 0;
    bool seen = false;  // in this capture
  };
  void add(AudioSource& source, MixSnapshot& into);
  std::uint32_t idOf(AudioSource& source);

  const ClipBank& clips_;
  std::vector<Known> known_;                // the sources captured last time, with their ids
  std::uint32_t nextId_ = 1;                // 0 is never an id
  std::vector<const GameObject*> pending_;  // the walk's stack, kept for its storage
};

}  // namespace frontend
}  // namespace mh
