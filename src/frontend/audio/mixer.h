#pragma once
// The game's sound mixer, a front-end engine system. At the end of each frame (frameEnd) it
// takes a snapshot of what plays (SourceCapture) and hands it to the audio thread through a
// triple buffer, which neither side ever waits on; the audio thread's mix() plays the
// snapshot's sources (MixRenderer) into float stereo at 48 kHz. mix() can as well be called
// by a test or a tool to mix into a buffer of their own, when no sound device pulls.
//
// Threads: the constructor, frameEnd, setListener and setMuted run on the main thread; mix
// on one other thread at a time (the device's callback) or on the main thread when nothing
// else calls it. setMuted may be called from any thread.

#include <atomic>
#include <functional>
#include <span>

#include "engine/core/internal/engine_system.h"
#include "engine/core/math.h"
#include "frontend/audio/clip_bank.h"
#include "frontend/audio/mix_renderer.h"
#include "frontend/audio/mix_snapshot.h"
#include "frontend/audio/source_capture.h"
#include "frontend/audio/triple_buffer.h"

namespace mh {
namespace engine {
class Engine;
}

namespace frontend {

class Mixer final : public engine::EngineSystem {
 public:
  /// Mixes the sources of `engine`'s scene from `clips`; both must outlive the mixer. It
  /// does not add itself to the engine: its owner does.
  Mixer(engine::Engine& engine, const ClipBank& clips);

  // --- the main thread ---------------------------------------------------------------------
  /// Takes the frame's snapshot and hands it to the audio thread.
  void frameEnd() override;
  /// Where the listener is from now on (world, m; +x of the rotation is its right); the
  /// next snapshot carries it. Until set: at the origin, facing +z.
  void setListener(const Vec3& position, const Quat& rotation) noexcept;

  // --- any thread --------------------------------------------------------------------------
  /// While muted the mix is silent (a full-screen ad is up); the sources play on unheard.
  void setMuted(bool muted) noexcept { muted_.store(muted, std::memory_order_relaxed); }
  /// The master bus is muted in every frame in which `condition` holds (a full-screen ad is
  /// on screen); empty: only setMuted decides.
  void muteWhile(std::function<bool()> condition) { muteWhile_ = std::move(condition); }
  [[nodiscard]] bool muted() const noexcept { return muted_.load(std::memory_order_relaxed); }

  // --- the audio thread --------------------------------------------------------------------
  /// Mixes the next frames (left and right interleaved) into `frames`, overwriting them.
  void mix(std::span<float> frames) noexcept;
  /// Voices sounding or fading out, as of the last mix.
  [[nodiscard]] int voicesPlaying() const noexcept { return renderer_.voicesPlaying(); }

 private:
  engine::Engine& engine_;
  SourceCapture capture_;                // main thread
  Vec3 listenerPosition_;                // main thread
  Quat listenerRotation_;                // main thread
  std::function<bool()> muteWhile_;      // main thread; see muteWhile
  TripleBuffer<MixSnapshot> snapshots_;  // main thread to audio thread
  MixRenderer renderer_;                 // audio thread
  std::atomic<bool> muted_{false};
};

}  // namespace frontend
}  // namespace mh
