#include "frontend/audio/source_capture.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/physics/vehicle_controller.h"

namespace mh::frontend {
namespace {

// The vehicle an object belongs to: on it or on an ancestor.
const VehicleController* vehicleOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const auto* v = o->getComponent<VehicleController>()) return v;
  return nullptr;
}

}  // namespace

void SourceCapture::capture(engine::Engine& engine, MixSnapshot& into) {
  into.sources.clear();
  into.listenerVolume = engine.app().listenerVolume;
  for (Known& k : known_) k.seen = false;
  // Depth first in scene order, past inactive branches; a stack, not recursion.
  pending_.clear();
  for (auto it = engine.roots().rbegin(); it != engine.roots().rend(); ++it)
    pending_.push_back(it->get());
  while (!pending_.empty()) {
    const GameObject* object = pending_.back();
    pending_.pop_back();
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components())
      if (auto* source = dynamic_cast<AudioSource*>(component.get())) add(*source, into);
    const auto& children = object->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending_.push_back(it->get());
  }
  std::erase_if(known_, [](const Known& k) { return !k.seen; });
}

void SourceCapture::add(AudioSource& source, MixSnapshot& into) {
  if (!source.isActiveAndEnabled() || !source.isPlaying()) return;
  const int clip = clips_.find(source.clip);
  if (clip < 0) return;
  const double playTime = source.playTime();
  if (!source.loop && playTime >= audio::clipLength(source.clip)) return;
  SourceState s;
  s.id = idOf(source);
  s.clip = clip;
  s.volume = source.volume();
  s.loop = source.loop;
  s.playTime = playTime;
  s.playCount = source.playCount();
  s.spatial = source.spatial;
  s.maxDistance = source.maxDistance;
  s.position = source.gameObject().position();
  if (const VehicleController* vehicle = vehicleOf(source.gameObject())) {
    s.onVehicle = true;
    s.speed = vehicle->speed();
    s.throttle = vehicle->lastInput().throttle;
    s.engineRunning = vehicle->engineRunning();
  }
  into.sources.push_back(s);
}

std::uint32_t SourceCapture::idOf(AudioSource& source) {
  const auto it = std::find_if(known_.begin(), known_.end(),
                               [&](const Known& k) { return k.source.get() == &source; });
  if (it != known_.end()) {
    it->seen = true;
    return it->id;
  }
  known_.push_back({Handle<AudioSource>(&source), nextId_, true});
  nextId_ = nextId_ == UINT32_MAX ? 1 : nextId_ + 1;
  return known_.back().id;
}

}  // namespace mh::frontend
