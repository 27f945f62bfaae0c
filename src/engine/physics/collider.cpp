#include "engine/physics/collider.h"

#include "engine/core/internal/engine.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigid_body.h"

namespace mh {

RigidBody* Collider::attachedRigidBody() const noexcept {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* body = o->getComponent<RigidBody>()) return body;
  return nullptr;
}

Vec3 Collider::worldCenter() const noexcept { return gameObject().position(); }

void Collider::onEnable() { engine::Engine::current().physics().add(*this); }

void Collider::onDisable() { engine::Engine::current().physics().remove(*this); }

namespace physics {
bool expectTriggerVolume(const Component& component) {
  for (const auto& c : component.gameObject().components()) {
    const auto* collider = dynamic_cast<const Collider*>(c.get());
    if (collider && collider->isTrigger() && collider->enabled()) return true;
  }
  log::error(std::string(component.typeName()) + " on " + component.gameObject().path() +
             ": no enabled trigger collider on its object, so it will never hear of a contact");
  return false;
}
}  // namespace physics

}  // namespace mh
