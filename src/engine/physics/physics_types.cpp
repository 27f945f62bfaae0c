/*
 * Enters ten physics component classes into the registry the caller passes in, one call per class,
 * each paired with a string.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/describe.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/keyframe_animation.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/vehicle_wheel.h"

namespace mh {

void registerPhysicsTypes(Registry& registry) {
  // Scenes refer to a class by this string, so renaming the C++ class can leave existing scenes
  // valid, while changing the string breaks those that use the old one.
  registry.add<BoxCollider>("BoxCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<CharacterController>("CharacterController");
  registry.add<HingeJoint>("HingeJoint");
  registry.add<KeyframeAnimation>("KeyframeAnimation");
  registry.add<PathFollower>("PathFollower");
  registry.add<RigidBody>("RigidBody");
  registry.add<TerrainCollider>("TerrainCollider");
  registry.add<VehicleController>("VehicleController");
  registry.add<VehicleWheel>("VehicleWheel");
}

}  // namespace mh
