#include "engine/core/component.h"

#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/internal/activation.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace mh {
namespace {

template <class Infos>
std::string_view registeredName(const Infos& infos, const std::any& method) {
  for (const auto& info : infos)
    if (info.is && info.is(method)) return info.name;
  return {};
}

}  // namespace

Component::~Component() = default;

std::string_view Component::typeName() const noexcept {
  return state_.type ? std::string_view(state_.type->name) : std::string_view("Component");
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    engine::createComponent(*this);
    engine::enableComponent(*this);
  } else {
    engine::disableComponent(*this);
  }
}

void Component::startSequence(Sequence sequence) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    log::error(std::string(typeName()) + ": a sequence cannot start while its object is inactive");
    return;
  }
  engine::Engine::current().sequences().start(*this, std::move(sequence), "");
}

void Component::startSequence(std::string_view name) {
  const SequenceInfo* info = state_.type ? state_.type->sequence(name) : nullptr;
  if (!info) {
    log::error(std::string(typeName()) + ": no sequence named \"" + std::string(name) + "\"");
    return;
  }
  if (!owner_ || !owner_->activeInHierarchy()) {
    log::error(std::string(typeName()) + "." + std::string(name) +
               ": a sequence cannot start while its object is inactive");
    return;
  }
  engine::Engine::current().sequences().start(*this, info->make(*this), std::string(name));
}

std::string_view Component::sequenceName(const std::any& method) const {
  const std::string_view name = state_.type ? registeredName(state_.type->sequences, method) : "";
  if (name.empty())
    log::error(std::string(typeName()) + ": a sequence its describe does not list is started");
  assert(!name.empty() &&
         "a sequence started by member pointer is registered in its class's describe");
  return name;
}

std::string_view Component::handlerName(const std::any& method) const {
  const std::string_view name = state_.type ? registeredName(state_.type->handlers, method) : "";
  if (name.empty())
    log::error(std::string(typeName()) + ": a method its describe does not list is scheduled");
  assert(!name.empty() &&
         "a method scheduled by member pointer is registered in its class's describe");
  return name;
}

void Component::stopAllSequences() { engine::Engine::current().sequences().stopAll(*this); }

void Component::invoke(std::string_view method, double delay) { invokeRepeating(method, delay, 0); }

void Component::invokeRepeating(std::string_view method, double delay, double rate) {
  if (!state_.type || !state_.type->handler(method)) {
    log::error(std::string(typeName()) + ": no method named \"" + std::string(method) +
               "\" to schedule");
    return;
  }
  auto& engine = engine::Engine::current();
  engine.invokes().schedule(*this, std::string(method), engine.time() + delay, rate);
}

void Component::cancelInvoke(std::string_view method) {
  engine::Engine::current().invokes().cancel(*this, method);
}

void Component::cancelInvoke() { engine::Engine::current().invokes().cancelAll(*this); }

bool Component::isInvoking(std::string_view method) const {
  return engine::Engine::current().invokes().pending(*this, method);
}

}  // namespace mh
