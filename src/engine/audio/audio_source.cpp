#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/time.h"

namespace mh {

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume_)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatial", &AudioSource::spatial)
      .field("maxDistance", &AudioSource::maxDistance);
  d.handler("Play", &AudioSource::play).handler("Pause", &AudioSource::pause);
  d.property("playing", &AudioSource::isPlaying)
      .property("volume", &AudioSource::volume)
      .property("playCount", &AudioSource::playCount);
  d.check([](const AudioSource& a) -> std::string {
    if (a.volume_ < 0 || a.volume_ > 1) return "volume: expected 0 to 1";
    if (!(a.maxDistance > 0 && a.maxDistance <= 10000))
      return "maxDistance: expected above 0, at most 10000 m";
    return a.clip.empty() || audio::clipLength(a.clip) > 0
               ? ""
               : "clip: unknown clip \"" + a.clip + "\"";
  });
}

void AudioSource::play() {
  playing_ = true;
  startedAt_ = time::time();
  ++playCount_;
}

void AudioSource::pause() { playing_ = false; }
void AudioSource::stop() { playing_ = false; }

void AudioSource::setVolume(float v) noexcept { volume_ = std::clamp(v, 0.0f, 1.0f); }

double AudioSource::playTime() const noexcept {
  if (!playing_) return 0;
  const double t = time::time() - startedAt_;
  const double len = audio::clipLength(clip);
  return loop && len > 0 ? std::fmod(t, len) : t;
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { playing_ = false; }

}  // namespace mh
