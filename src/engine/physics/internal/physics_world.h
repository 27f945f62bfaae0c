#pragma once
// The physics world of what is in play, on Bullet: rigid bodies, colliders, trigger volumes,
// vehicles and characters join it as their components are enabled and leave it as they are
// disabled (an inactive object takes no part). Each fixed step of the frame loop is exactly
// one Bullet step, and none while nothing is in play:
//   1. what joined or left since the last step is built or taken down;
//   2. game code's moves are taken in: a body whose object was moved (itself, or with an
//      object above it) jumps there keeping its velocity, kinematic bodies and stand-alone
//      colliders follow their objects;
//   3. drag slows every moving body; vehicles read their inputs and push on their wheels;
//      characters take their moves;
//   4. joints take hold or let go as their bodies came or went, then one Bullet step of dt;
//   5. bodies and characters write their new places to their objects, outer objects before
//      those below them (so a body under a moving parent, a towed trolley, ends exactly at
//      its body's place), wheels report their ground contact (wheel objects are placed once
//      a frame, at its end); a body whose pose or velocity is no longer finite or has left
//      the world's range (1e7 m, 1e7 m/s; or that Bullet gave up on) is said once and put
//      back at its last sound pose, at rest, so that it never spreads to its object or to
//      what touches it;
//   6. collision entries, then trigger entries, stays and exits are delivered to the
//      components of both objects, each through the fault boundary (see collider.h).
// This header and the component sources are the only places that see Bullet.

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/internal/engine_system.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"

namespace mh::engine {

inline btVector3 toBullet(const Vec3& v) noexcept { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(const Quat& q) noexcept { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBullet(const btVector3& v) noexcept { return {v.x(), v.y(), v.z()}; }
inline Quat fromBullet(const btQuaternion& q) noexcept { return {q.x(), q.y(), q.z(), q.w()}; }
/// The object's place in the world.
btTransform worldTransform(const GameObject& object) noexcept;

/// Broadphase groups: which kinds of collision object are tested against which.
inline constexpr int kStaticGroup = 1 << 0;   // solid colliders of no body, the terrain
inline constexpr int kTriggerGroup = 1 << 1;  // trigger volumes of no body
inline constexpr int kBodyGroup = 1 << 2;     // rigid bodies (the union of their solid colliders)
inline constexpr int kBodyTriggerGroup = 1 << 3;  // trigger volumes that move with a body
inline constexpr int kCharacterGroup = 1 << 4;    // characters on foot

/// The character's capsule mover, with what a teleport needs.
class CharacterMotor final : public btKinematicCharacterController {
 public:
  using btKinematicCharacterController::btKinematicCharacterController;
  /// Puts the capsule's centre there, falling from rest. (Bullet's own warp would also
  /// reset the capsule's turn and lay it down.)
  void place(const btVector3& centre) noexcept {
    btTransform t = m_ghostObject->getWorldTransform();
    t.setOrigin(centre);
    m_ghostObject->setWorldTransform(t);
    m_verticalVelocity = 0;
    m_verticalOffset = 0;
  }
};

struct BodyState;
struct VehicleState;

/// Where an object stood in the world when physics last placed it or wrote it. Standing
/// anywhere else means that game code moved it or an object above it, whose children move
/// with it: a towed trolley below a vehicle that was put somewhere else.
struct SyncedPose {
  Vec3 position;  // m, world
  Quat rotation;  // world
  void take(const GameObject& o) noexcept {
    position = o.position();
    rotation = o.rotation();
  }
  /// Exact: the same transforms give the same world pose, so only a move tells them apart.
  [[nodiscard]] bool movedFrom(const GameObject& o) const noexcept {
    return o.position() != position || o.rotation() != rotation;
  }
};

struct ColliderState {
  Collider* component = nullptr;
  std::uint32_t id = 0;   // joining order: events sort by it, the same every run
  bool trigger = false;   // as it was when the collider joined
  bool assigned = false;  // built as a part of a body or as an object of its own
  std::unique_ptr<btCollisionShape> shape;
  btTransform shapeFrame;      // the shape in its object's space
  std::vector<float> heights;  // terrain: the samples the shape reads, owned here
  BodyState* body = nullptr;   // the body it is a part of, or moves with as a trigger
  int part = -1;               // child of the body's compound; -1: an object of its own
  std::unique_ptr<btCollisionObject> object;  // when it is an object of its own
  unsigned long long placedChain = ~0ull;     // transform versions of its object chain when placed
  // Characters only.
  std::unique_ptr<CharacterMotor> motor;
  SyncedPose synced;     // its object's pose after the last step
  bool walking = false;  // told to walk in this step
  Vec3 stepFrom;         // where its object stood before the last step, m
  bool stepped = false;  // it has taken a step since it joined
};

struct BodyState {
  RigidBody* component = nullptr;
  std::uint32_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> standIn;  // the compound's only child while it has no collider
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderState*> parts;  // the colliders, by compound child index
  btVector3 inertia{1, 1, 1};         // of the current shape at the component's mass
  btVector3 centerOfMass{0, 0, 0};    // in the object's space, as built
  SyncedPose synced;                  // its object's pose after the last step or placing
  bool kinematic = false;             // as applied
  bool useGravity = true;             // as applied
  bool hollow = true;                 // in the world with no collider (collides with nothing)
  bool shapeChanged = true;           // mass and inertia must be worked out again
  bool reportedHollow = false;
  VehicleState* vehicle = nullptr;  // the vehicle built on it
  Vec3 stepFromPosition;            // where its object stood before the last step, m
  Quat stepFromRotation;            // and how it was turned
  bool stepped = false;             // physics has moved it since it joined
  btTransform lastFinite = btTransform::getIdentity();  // its last sound Bullet pose
  bool reportedNonFinite = false;                       // its state went wrong and that was said
};

/// An object that physics moved in the last fixed step and nothing has moved since, with
/// where it stood before that step: drawing places it between the two.
struct StepMotion {
  const GameObject* object = nullptr;
  Vec3 fromPosition;  // m, world
  Quat fromRotation;  // world
};

/// Casts the suspension rays of one vehicle: solid things only, never its own chassis.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis) noexcept
      : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

struct VehicleState {
  VehicleController* component = nullptr;
  BodyState* body = nullptr;  // the chassis, while built
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<VehicleWheel*> wheels;  // as built, by Bullet wheel index
  bool acting = false;                // built on a chassis that physics moves
  bool reported = false;              // its scene-data fault has been logged
  bool reportedTuning = false;        // a non-finite drive from its tuning was said

  // Defined with the vehicle controller.
  void drive(float dt, float gravity);  // inputs to wheel forces, before the step
  void reportWheels();                  // ground contact and suspension, after the step
  void showWheels();                    // wheel objects to their places, once a frame
};

struct JointState {
  HingeJoint* component = nullptr;
  BodyState* own = nullptr;        // the body on the joint's object, while it holds
  BodyState* connected = nullptr;  // the connected body, while it holds
  std::unique_ptr<btUniversalConstraint> constraint;  // in the world while it holds
  bool reported = false;                              // its scene-data fault has been logged
};

// Defined with the character controller.
void stepCharacter(ColliderState& character, float dt);  // move and turn, before the step
void placeCharacter(ColliderState& character);           // its object follows, after the step

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- the frame loop ---------------------------------------------------------------------------
  void fixedStep(double dt) override;
  /// Wheel objects take their places once a frame, before drawing: only the last step's
  /// places are ever seen.
  void frameEnd() override;
  void sceneLoaded() override { flush(); }
  /// Builds and takes down what joined or left since the last step.
  void flush();

  // --- membership, from the components' onEnable / onDisable -------------------------------------
  void add(RigidBody& body);
  void remove(RigidBody& body);
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(VehicleController& vehicle);
  void remove(VehicleController& vehicle);
  void add(HingeJoint& joint);
  void remove(HingeJoint& joint);

  // --- bodies ------------------------------------------------------------------------------------
  /// The Bullet pose of a body whose object stands at `object`.
  [[nodiscard]] static btTransform bodyFrame(const BodyState& body, const btTransform& object);
  /// Places the body where its object is, now, with no motion in between.
  void placeBody(BodyState& body);
  /// Applies the component's kinematic flag.
  void applyKinematic(BodyState& body);
  /// The component's mass changed: the body takes it (and its vehicle is built for it again)
  /// before the next step.
  void massChanged(BodyState& body);

  // --- reading -----------------------------------------------------------------------------------
  [[nodiscard]] btDiscreteDynamicsWorld& bullet() noexcept { return *world_; }
  /// Bullet's vehicles that drive in the next step (updated by this world, not as actions),
  /// for measuring Bullet on its own.
  [[nodiscard]] std::vector<btRaycastVehicle*> drivingVehicles() const;
  /// Adds the objects of bodies and characters that the last step moved (and nothing moved
  /// since) to `out`, each with its pose before that step. Changes nothing.
  void collectStepMotions(std::vector<StepMotion>& out) const;
  /// Trigger overlaps at the end of the last step.
  [[nodiscard]] std::size_t overlapCount() const noexcept { return overlaps_.size(); }

  static constexpr float kGravity = 9.81f;  // m/s^2, down the world's y axis

 private:
  struct Pair {
    std::uint64_t key;  // lower id in the high half: sorts pairs the same way every run
    ColliderState* a;
    ColliderState* b;
    friend bool operator<(const Pair& x, const Pair& y) noexcept { return x.key < y.key; }
  };

  void createBody(BodyState& b);
  void destroyBody(BodyState& b);
  void assign(ColliderState& c);
  void detach(ColliderState& c);
  void joinBody(ColliderState& c, BodyState& b);
  void makeOwnObject(ColliderState& c);
  void refreshParts(BodyState& b);
  void rebuildMass(BodyState& b);
  void readdBody(BodyState& b, bool hollow);
  void applyGravity(BodyState& b);
  void buildVehicle(VehicleState& v);
  void takeDownVehicle(VehicleState& v);
  void setVehicleActing(VehicleState& v, bool acting);
  void syncJoints();
  void buildJoint(JointState& j, BodyState& own, BodyState& connected);
  void takeDownJoint(JointState& j);
  void purgePairs(const ColliderState& c);
  [[nodiscard]] BodyState* owningBody(const Collider& c) const;
  [[nodiscard]] ColliderState* colliderOf(const btCollisionObject* object, int part) const;

  /// Says, once per body, that its state turned non-finite or left the world's range.
  void reportNonFinite(BodyState& b);
  /// Puts a body whose state went so back at its last sound pose, at rest.
  void recoverBody(BodyState& b);

  void takeInMoves(float dt);
  void writeOutPlaces();
  void findContacts();
  void deliverEvents();

  // Bullet, in the order it must be built (and the reverse of taking it down).
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btGhostPairCallback> ghostPairs_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  // What is in play, in joining order.
  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::vector<std::unique_ptr<VehicleState>> vehicles_;
  std::vector<std::unique_ptr<JointState>> joints_;
  std::uint32_t nextId_ = 1;
  bool dirty_ = false;
  // The colliders that are objects of their own and follow their objects (not characters),
  // kept compact because every step looks at each of them.
  struct Placement {
    const GameObject* object;
    ColliderState* collider;
  };
  std::vector<Placement> placements_;
  bool placementsStale_ = true;

  // Bodies by depth in the object tree, for writing out places (rebuilt each step).
  std::vector<std::pair<int, BodyState*>> writeOrder_;

  std::vector<Pair> overlaps_, touches_;        // at the end of the last step, sorted
  std::vector<Pair> newOverlaps_, newTouches_;  // being found in this step
  struct Event {
    enum class Kind { collisionEnter, triggerEnter, triggerStay, triggerExit } kind;
    Handle<Collider> a, b;
  };
  std::vector<Event> events_;
  std::vector<Handle<Component>> receivers_;
};

}  // namespace mh::engine
