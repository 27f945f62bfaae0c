#pragma once
// What the audio thread knows of the game: a copy, taken once a frame on the main thread, of
// every source that plays and of the listener. Plain values only, so the audio thread never
// touches an engine object.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace mh::frontend {

/// One playing source.
struct SourceState {
  std::uint32_t id = 0;        ///< the same source keeps its id from frame to frame; never 0
  int clip = -1;               ///< index in the ClipBank
  float volume = 1;            ///< the source's own, 0..1
  bool loop = false;           ///< plays round
  double playTime = 0;         ///< s since its last play() (wrapped for a loop), as the engine says
  unsigned playCount = 0;      ///< changes when the source is started again
  bool spatial = false;        ///< placed in the world
  float maxDistance = 60;      ///< spatial: silent from here on, m; above 0
  Vec3 position;               ///< world, m
  bool onVehicle = false;      ///< its object or an ancestor is a vehicle; then:
  float speed = 0;             ///<   the vehicle's speed, km/h, 0 or more
  float throttle = 0;          ///<   its throttle, 0..1
  bool engineRunning = false;  ///< its engine runs
};

struct MixSnapshot {
  std::vector<SourceState> sources;  ///< in scene order
  float listenerVolume = 1;          ///< the game's sound volume, 0..1
  Vec3 listenerPosition;             ///< world, m
  Quat listenerRotation;             ///< world; +x is the listener's right
};

}  // namespace mh::frontend
