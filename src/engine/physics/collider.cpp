#include "engine/physics/collider.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/terrain_collider.h"

namespace mh {

template <class C>
void Collider::describeCollider(Describe<C>& d) {
  d.property("colliderEnabled", &C::enabled);
  d.triggerVolumeWhen(&C::isTrigger);
}
template void Collider::describeCollider(Describe<BoxCollider>& d);
template void Collider::describeCollider(Describe<CapsuleCollider>& d);
template void Collider::describeCollider(Describe<CharacterController>& d);
template void Collider::describeCollider(Describe<TerrainCollider>& d);

RigidBody* Collider::attachedRigidBody() const noexcept {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* body = o->getComponent<RigidBody>()) return body;
  return nullptr;
}

Vec3 Collider::worldCenter() const noexcept { return gameObject().position(); }

void Collider::onEnable() { engine::Engine::current().physics().add(*this); }

void Collider::onDisable() { engine::Engine::current().physics().remove(*this); }

}  // namespace mh
