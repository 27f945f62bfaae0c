#pragma once
// A sound source playing one generated clip (see clip_catalog.h). Every source is scaled by
// the global listener volume (0..1), the game's sound volume. A source placed in the world
// (`spatial`) is also heard quieter with its distance from the listener and from its side.

#include <string>

#include "engine/audio/clip_catalog.h"
#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class AudioSource final : public Component {
 public:
  static void describe(Describe<AudioSource>& d);

  /// Plays from the start.
  void play();
  /// Stops where it is; play() starts from the start again.
  void pause();
  void stop();
  [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
  [[nodiscard]] float volume() const noexcept { return volume_; }
  /// Clamped to 0..1.
  void setVolume(float v) noexcept;
  /// Seconds played since the last play(); wraps for looping clips.
  [[nodiscard]] double playTime() const noexcept;
  /// Counts the calls of play(): a change means the source started again from the start.
  [[nodiscard]] unsigned playCount() const noexcept { return playCount_; }

  void onEnable() override;
  void onDisable() override;

  std::string clip;          ///< generated clip: music, click, rain, horn, engine, fanfare, ...
  bool loop = false;         ///< starts again at the end
  bool playOnAwake = false;  ///< plays when the object becomes active
  /// Placed in the world: heard quieter with the distance from the listener, falling as
  /// (1 - distance / maxDistance) squared, and panned to the side it is on. Off: heard
  /// alike everywhere (music, the user interface).
  bool spatial = false;
  float maxDistance = 60;  ///< spatial: silent from this distance on, m; above 0, at most 10000

 private:
  friend class AudioSourceAccess;
  float volume_ = 1;  // designer field "volume", 0..1
  bool playing_ = false;
  double startedAt_ = 0;    // game time of the last play()
  unsigned playCount_ = 0;  // calls of play(), wrapping
};

}  // namespace mh
