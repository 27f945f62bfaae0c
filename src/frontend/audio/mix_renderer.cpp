#include "frontend/audio/mix_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/engine_note_model.h"

namespace mh::frontend {
namespace {

// The share of the way to its target a value goes each frame to get within 1/e in `seconds`.
float easing(float seconds) { return 1 - std::exp(-1 / (seconds * kSampleRate)); }

const float kGainEasing = easing(0.005f);
const float kRevEasing = easing(0.12f);  // an engine's revs
const float kRevGainEasing = easing(0.08f);
constexpr float kSilent = 1e-5f;                     // a gain this near its target is there
const float kFadeStep = 1 / (0.005f * kSampleRate);  // a leaving voice's fade a frame
constexpr float kFarSide = 0.3f;  // a spatial source's gain on the side away from it
constexpr float kPanFrom = 1;     // m: nearer than this, a source is heard centred

void ease(float& value, float target, float share) {
  value += (target - value) * share;
  if (std::fabs(target - value) < kSilent) value = target;
}

// The one-pole low-pass share for a cutoff, Hz.
float lowPassShare(float hz) {
  return 1 - std::exp(-2 * std::numbers::pi_v<float> * hz / kSampleRate);
}

}  // namespace

void MixRenderer::follow(const MixSnapshot& snapshot) noexcept {
  listenerVolume_ = std::clamp(snapshot.listenerVolume, 0.0f, 1.0f);
  for (Voice& v : voices_) v.leaving = v.active;  // until its source is found below
  for (const SourceState& s : snapshot.sources) {
    if (s.clip < 0 || s.clip >= clips_.size()) continue;
    Voice* v = voiceFor(s.id);
    if (!v) {
      v = freeVoice();
      if (!v) continue;
      start(*v, s, snapshot);
    } else if (v->playCount != s.playCount || v->clip != &clips_.clip(s.clip)) {
      const float left = v->left, right = v->right;
      start(*v, s, snapshot);
      v->left = left;  // from where it was: no jump in level
      v->right = right;
    }
    v->leaving = false;
    aim(*v, s, snapshot);
  }
  for (Voice& v : voices_)
    if (v.leaving && v.finished) v.active = false;
}

MixRenderer::Voice* MixRenderer::voiceFor(std::uint32_t id) noexcept {
  for (Voice& v : voices_)
    if (v.active && v.id == id) return &v;
  return nullptr;
}

MixRenderer::Voice* MixRenderer::freeVoice() noexcept {
  for (Voice& v : voices_)
    if (!v.active) return &v;
  // A voice already fading out makes way for a new one.
  for (Voice& v : voices_)
    if (v.leaving) return &v;
  return nullptr;
}

void MixRenderer::start(Voice& v, const SourceState& s, const MixSnapshot& snapshot) noexcept {
  v = Voice{};
  v.active = true;
  v.id = s.id;
  v.playCount = s.playCount;
  v.clip = &clips_.clip(s.clip);
  v.loop = s.loop;
  // Away from a vehicle an engine note plays as it was made: the idle note.
  v.engine = v.clip->playback == synth::Playback::engineNote && s.onVehicle;
  const auto frames = static_cast<double>(v.clip->frames());
  // To the nearest frame: game time in seconds rarely lands on one exactly.
  v.cursor = std::round(std::max(0.0, s.playTime) * kSampleRate);
  if (v.loop) v.cursor = std::fmod(v.cursor, frames);
  v.finished = v.cursor >= frames;
  aim(v, s, snapshot);
  // A new sound starts at its level at once: its attack is part of it.
  v.left = v.targetLeft;
  v.right = v.targetRight;
  v.rate = v.targetRate;
  v.revGain = v.targetRevGain;
  v.tone = v.targetTone;
}

void MixRenderer::aim(Voice& v, const SourceState& s, const MixSnapshot& snapshot) noexcept {
  v.loop = s.loop;
  float left = std::clamp(s.volume, 0.0f, 1.0f), right = left;
  v.mono = s.spatial;
  if (s.spatial) {
    const Vec3 offset = s.position - snapshot.listenerPosition;
    const float distance = offset.length();
    const float reach = std::max(0.0f, 1 - distance / std::max(s.maxDistance, 1e-3f));
    const Vec3 ears = snapshot.listenerRotation * Vec3{1, 0, 0};
    const float side = std::clamp(offset.normalized().dot(ears), -1.0f, 1.0f) *
                       std::min(1.0f, distance / kPanFrom);
    left *= reach * reach * (side > 0 ? 1 - (1 - kFarSide) * side : 1);
    right *= reach * reach * (side < 0 ? 1 + (1 - kFarSide) * side : 1);
  }
  v.targetLeft = left;
  v.targetRight = right;
  if (v.engine) {
    const auto r = EngineNoteModel::respond(s.speed, s.throttle, s.engineRunning);
    v.targetRate = r.rate;
    v.targetRevGain = r.gain;
    v.targetTone = lowPassShare(r.brightness);
  }
}

void MixRenderer::render(std::span<float> frames, bool muted) noexcept {
  std::fill(frames.begin(), frames.end(), 0.0f);
  for (Voice& v : voices_)
    if (v.active && !v.finished) play(v, frames);
  const float target = muted ? 0 : listenerVolume_;
  for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
    ease(master_, target, kGainEasing);
    frames[i] *= master_;
    frames[i + 1] *= master_;
  }
  limiter_.process(frames);
}

void MixRenderer::play(Voice& v, std::span<float> frames) noexcept {
  const float* samples = v.clip->samples.data();
  const std::size_t length = v.clip->frames();
  for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
    ease(v.left, v.targetLeft, kGainEasing);
    ease(v.right, v.targetRight, kGainEasing);
    float l, r;
    if (v.engine) {
      engineFrame(v, l, r);
    } else {
      const auto at = static_cast<std::size_t>(v.cursor);
      l = samples[2 * at];
      r = samples[2 * at + 1];
      v.cursor += 1;
    }
    if (v.mono) l = r = 0.5f * (l + r);
    if (v.leaving) {
      v.fade -= kFadeStep;
      if (v.fade <= 0) {
        v.active = false;
        return;
      }
    }
    frames[i] += l * v.left * v.fade;
    frames[i + 1] += r * v.right * v.fade;
    if (v.cursor >= static_cast<double>(length)) {
      if (!v.loop) {
        v.finished = true;
        break;
      }
      v.cursor -= static_cast<double>(length);
    }
  }
}

void MixRenderer::engineFrame(Voice& v, float& left, float& right) noexcept {
  ease(v.rate, v.targetRate, kRevEasing);
  ease(v.revGain, v.targetRevGain, kRevGainEasing);
  ease(v.tone, v.targetTone, kRevEasing);
  // Between two frames of the clip, as the rate rarely lands on one.
  const float* samples = v.clip->samples.data();
  const std::size_t length = v.clip->frames();
  const auto at = static_cast<std::size_t>(v.cursor);
  const std::size_t next = at + 1 < length ? at + 1 : (v.loop ? 0 : at);
  const auto f = static_cast<float>(v.cursor - static_cast<double>(at));
  const float l = samples[2 * at] + f * (samples[2 * next] - samples[2 * at]);
  const float r = samples[2 * at + 1] + f * (samples[2 * next + 1] - samples[2 * at + 1]);
  v.lowLeft += v.tone * (l - v.lowLeft);
  v.lowRight += v.tone * (r - v.lowRight);
  left = v.lowLeft * v.revGain;
  right = v.lowRight * v.revGain;
  v.cursor += v.rate;
}

int MixRenderer::voicesPlaying() const noexcept {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [](const Voice& v) { return v.active && !v.finished; }));
}

}  // namespace mh::frontend
