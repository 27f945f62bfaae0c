#include "frontend/audio/engine_note_model.h"

#include <algorithm>
#include <cmath>

namespace mh::frontend {
namespace {

constexpr float kTopSpeed = 140;       // km/h: the revs stop rising here
constexpr float kRevsPerKmh = 0.018f;  // rate gained a km/h
constexpr float kThrottleRevs = 0.3f;  // rate gained at full throttle
constexpr float kIdleGain = 0.55f;

}  // namespace

EngineNoteModel::Response EngineNoteModel::respond(float speed, float throttle,
                                                   bool running) noexcept {
  if (!running) return {1, 0, 800};
  const float s = std::isfinite(speed) ? std::clamp(speed, 0.0f, kTopSpeed) : 0;
  const float t = std::isfinite(throttle) ? std::clamp(throttle, 0.0f, 1.0f) : 0;
  Response r;
  r.rate = 1 + kRevsPerKmh * s + kThrottleRevs * t;
  r.gain = std::min(1.0f, kIdleGain + 0.3f * t + 0.15f * s / kTopSpeed);
  r.brightness = std::min(6000.0f, 800 + 3200 * t + 14 * s);
  return r;
}

}  // namespace mh::frontend
