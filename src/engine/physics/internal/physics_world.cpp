#include "engine/physics/internal/physics_world.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/internal/guard.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/terrain_collider.h"

namespace mh::engine {
namespace {

constexpr int kColliderTag = 1;  // user index of a collider's own collision object
constexpr int kBodyTag = 2;      // user index of a rigid body
// Contact points at most this far apart count as touching, m: shapes that only graze
// within Bullet's contact margin do not.
constexpr btScalar kTouching = 0;

constexpr int kStaticMask = kBodyGroup | kBodyTriggerGroup | kCharacterGroup;
constexpr int kTriggerMask = kBodyGroup | kBodyTriggerGroup | kCharacterGroup;
constexpr int kBodyMask =
    kStaticGroup | kTriggerGroup | kBodyGroup | kBodyTriggerGroup | kCharacterGroup;
constexpr int kBodyTriggerMask = kBodyMask;
constexpr int kCharacterMask = kStaticGroup | kTriggerGroup | kBodyGroup | kBodyTriggerGroup;

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) noexcept {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

// The sum grows whenever the object or an ancestor is moved by anyone.
unsigned long long chainVersion(const GameObject& o) noexcept {
  unsigned long long v = 0;
  for (const GameObject* p = &o; p; p = p->parent()) v += p->transformVersion() + 1ull;
  return v;
}

float finiteOr(float v, float fallback) noexcept { return std::isfinite(v) ? v : fallback; }

// The world's range, m for places and m/s for velocities (the automation driver's bounds
// too): within it a body's numbers and their squares stay finite floats. A huge finite
// velocity would carry a body past any float within a second.
constexpr btScalar kWorldRange = 1e7;

// Finite and within the world's range; written so that NaN fails too.
bool inRange(const btVector3& v) noexcept {
  return std::abs(v.x()) <= kWorldRange && std::abs(v.y()) <= kWorldRange &&
         std::abs(v.z()) <= kWorldRange;
}

bool finite(const btVector3& v) noexcept {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool sound(const btTransform& t) noexcept {
  const btMatrix3x3& m = t.getBasis();
  return inRange(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

// Whether Bullet can go on stepping the body: its state sound, and not given up on (Bullet
// stops simulating a body whose bounds outgrew its range).
bool simulable(const btRigidBody& body) noexcept {
  return sound(body.getWorldTransform()) && inRange(body.getLinearVelocity()) &&
         finite(body.getAngularVelocity()) && body.getActivationState() != DISABLE_SIMULATION;
}

// The drag model of the whole game: v *= 1 / (1 + drag * dt) per step.
btScalar dragFactor(float drag, float dt) noexcept {
  const float d = std::isfinite(drag) && drag > 0 ? drag : 0;
  return btScalar(1) / (btScalar(1) + d * dt);
}

// Builds the collider's shape and where it sits in its object's space.
void buildShape(ColliderState& state) {
  Collider& c = *state.component;
  state.shapeFrame = btTransform::getIdentity();
  switch (c.shape()) {
    case Collider::Shape::box: {
      const auto& box = static_cast<BoxCollider&>(c);
      const btVector3 half = toBullet(box.size) * btScalar(0.5);
      auto shape = std::make_unique<btBoxShape>(half);
      // Bullet keeps its margin inside the box; thin boxes need a smaller one.
      shape->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.2)));
      state.shape = std::move(shape);
      state.shapeFrame.setOrigin(toBullet(box.center));
      break;
    }
    case Collider::Shape::capsule: {
      const auto& cap = static_cast<CapsuleCollider&>(c);
      const btScalar r = cap.radius;
      const btScalar cylinder = std::max(btScalar(0), btScalar(cap.height) - 2 * r);
      if (cap.direction == 0)
        state.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (cap.direction == 2)
        state.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        state.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      state.shapeFrame.setOrigin(toBullet(cap.center));
      break;
    }
    case Collider::Shape::terrain: {
      auto& terrain = static_cast<TerrainCollider&>(c);
      // A copy: the component may generate new heights while this shape still reads these.
      state.heights = terrain.heights();
      const std::vector<float>& h = state.heights;
      const float lo = *std::min_element(h.begin(), h.end());
      const float hi = std::max(*std::max_element(h.begin(), h.end()), lo + 0.01f);
      auto shape = std::make_unique<btHeightfieldTerrainShape>(terrain.samples(), terrain.samples(),
                                                               h.data(), lo, hi, 1, false);
      const Vec2 spacing = terrain.spacing();
      shape->setLocalScaling(btVector3(spacing.x, 1, spacing.y));
      shape->buildAccelerator();
      state.shape = std::move(shape);
      // Bullet centres the field on the middle of its height range.
      state.shapeFrame.setOrigin(btVector3(0, (lo + hi) / 2, 0));
      break;
    }
    case Collider::Shape::character: {
      const auto& ch = static_cast<CharacterController&>(c);
      const btScalar r = ch.radius;
      // Along z: Bullet's character mover starts with z as its up and turns its shape from
      // there to the up it is given (y), which stands this capsule upright.
      state.shape =
          std::make_unique<btCapsuleShapeZ>(r, std::max(btScalar(0), btScalar(ch.height) - 2 * r));
      state.shapeFrame.setOrigin(btVector3(0, ch.height / 2, 0));
      break;
    }
  }
}

}  // namespace

btTransform worldTransform(const GameObject& object) noexcept {
  return btTransform(toBullet(object.rotation()), toBullet(object.position()));
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
  struct SolidOnly final : btCollisionWorld::ClosestRayResultCallback {
    SolidOnly(const btVector3& a, const btVector3& b, const btCollisionObject& self)
        : ClosestRayResultCallback(a, b), self_(self) {
      m_collisionFilterGroup = kBodyGroup;
      m_collisionFilterMask = kStaticGroup | kBodyGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o != &self_ && o->hasContactResponse() &&
             ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& self_;
  };
  SolidOnly hit(from, to, chassis_);
  world_.rayTest(from, to, hit);
  if (!hit.hasHit()) return nullptr;
  result.m_hitPointInWorld = hit.m_hitPointWorld;
  result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
  result.m_distFraction = hit.m_closestHitFraction;
  return const_cast<btCollisionObject*>(hit.m_collisionObject);
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      ghostPairs_(std::make_unique<btGhostPairCallback>()),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
  broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs_.get());
  world_->setGravity(btVector3(0, -kGravity, 0));
  // Only moving things need their bounds refreshed; we refresh the others when they move.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& j : joints_) {
    takeDownJoint(*j);
    j->component->state_ = nullptr;
  }
  for (auto& v : vehicles_) takeDownVehicle(*v);
  for (auto& c : colliders_) {
    detach(*c);
    c->component->state_ = nullptr;
  }
  for (auto& b : bodies_) {
    destroyBody(*b);
    b->component->state_ = nullptr;
  }
  for (auto& v : vehicles_) v->component->state_ = nullptr;
}

// --- membership
// -----------------------------------------------------------------------------------

void PhysicsWorld::add(RigidBody& rb) {
  if (rb.state_) return;
  auto state = std::make_unique<BodyState>();
  state->component = &rb;
  state->id = nextId_++;
  rb.state_ = state.get();
  bodies_.push_back(std::move(state));
  dirty_ = true;
}

void PhysicsWorld::remove(RigidBody& rb) {
  BodyState* b = rb.state_;
  if (!b) return;
  rb.velocity_ = {};
  rb.angularVelocity_ = {};
  destroyBody(*b);
  rb.state_ = nullptr;
  std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
  dirty_ = true;
}

void PhysicsWorld::add(Collider& c) {
  if (c.state_) return;
  auto state = std::make_unique<ColliderState>();
  state->component = &c;
  state->id = nextId_++;
  // A character is a moving volume of its own, never a trigger; terrain is always static.
  state->trigger = c.isTrigger() && c.shape() != Collider::Shape::character;
  c.state_ = state.get();
  colliders_.push_back(std::move(state));
  dirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  ColliderState* s = c.state_;
  if (!s) return;
  detach(*s);
  c.state_ = nullptr;
  std::erase_if(colliders_, [s](const auto& p) { return p.get() == s; });
}

void PhysicsWorld::add(VehicleController& vc) {
  if (vc.state_) return;
  auto state = std::make_unique<VehicleState>();
  state->component = &vc;
  vc.state_ = state.get();
  vehicles_.push_back(std::move(state));
  dirty_ = true;
}

void PhysicsWorld::remove(VehicleController& vc) {
  VehicleState* v = vc.state_;
  if (!v) return;
  takeDownVehicle(*v);
  vc.state_ = nullptr;
  std::erase_if(vehicles_, [v](const auto& p) { return p.get() == v; });
}

void PhysicsWorld::add(HingeJoint& joint) {
  if (joint.state_) return;
  auto state = std::make_unique<JointState>();
  state->component = &joint;
  joint.state_ = state.get();
  joints_.push_back(std::move(state));
}

void PhysicsWorld::remove(HingeJoint& joint) {
  JointState* j = joint.state_;
  if (!j) return;
  takeDownJoint(*j);
  joint.state_ = nullptr;
  std::erase_if(joints_, [j](const auto& p) { return p.get() == j; });
}

// --- building
// -------------------------------------------------------------------------------------

void PhysicsWorld::flush() {
  if (!dirty_) return;
  dirty_ = false;
  for (auto& b : bodies_)
    if (!b->body) createBody(*b);
  for (auto& c : colliders_) assign(*c);
  for (auto& b : bodies_)
    if (b->shapeChanged) rebuildMass(*b);
  for (auto& v : vehicles_)
    if (!v->vehicle) buildVehicle(*v);
}

btTransform PhysicsWorld::bodyFrame(const BodyState& b, const btTransform& object) {
  return object * btTransform(btQuaternion::getIdentity(), b.centerOfMass);
}

void PhysicsWorld::createBody(BodyState& b) {
  RigidBody& rb = *b.component;
  b.centerOfMass = toBullet(rb.centerOfMass_);
  // With its tree: Bullet's compound-against-compound test needs one on both sides.
  b.compound = std::make_unique<btCompoundShape>(true);
  b.standIn = std::make_unique<btSphereShape>(btScalar(0.1));
  b.compound->addChildShape(btTransform::getIdentity(), b.standIn.get());
  const btScalar mass = rb.simulatedMass();
  b.inertia = btVector3(1, 1, 1) * (mass * btScalar(0.004));
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), b.inertia);
  info.m_startWorldTransform = bodyFrame(b, worldTransform(rb.gameObject()));
  b.body = std::make_unique<btRigidBody>(info);
  if (sound(info.m_startWorldTransform)) b.lastFinite = info.m_startWorldTransform;
  b.body->setUserIndex(kBodyTag);
  b.body->setUserPointer(&b);
  // Bodies never sleep: kinematic ones must follow their objects, and every body must keep
  // reporting the triggers it rests in.
  b.body->setActivationState(DISABLE_DEACTIVATION);
  b.hollow = true;
  // Always added as a dynamic body: Bullet only steps bodies that were dynamic when added.
  world_->addRigidBody(b.body.get(), kBodyGroup, 0);
  b.body->setLinearVelocity(toBullet(rb.velocity_));
  b.body->setAngularVelocity(toBullet(rb.angularVelocity_));
  b.kinematic = false;
  applyGravity(b);
  applyKinematic(b);
  b.synced.take(rb.gameObject());
  b.shapeChanged = true;
}

void PhysicsWorld::destroyBody(BodyState& b) {
  if (b.vehicle) takeDownVehicle(*b.vehicle);
  // Before the Bullet body goes: the world's constraints point at it.
  for (auto& j : joints_)
    if (j->own == &b || j->connected == &b) takeDownJoint(*j);
  for (auto& c : colliders_)
    if (c->body == &b) {
      detach(*c);
      dirty_ = true;  // they become colliders of their own, or of another body
    }
  if (b.body) world_->removeRigidBody(b.body.get());
  b.body.reset();
  b.compound.reset();
  b.standIn.reset();
  b.parts.clear();
}

BodyState* PhysicsWorld::owningBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->state_ && rb->state_->body)
        return rb->state_;
  }
  return nullptr;
}

void PhysicsWorld::assign(ColliderState& c) {
  const Collider::Shape kind = c.component->shape();
  const bool movable = kind == Collider::Shape::box || kind == Collider::Shape::capsule;
  BodyState* want = movable ? owningBody(*c.component) : nullptr;
  const bool asPart = want && !c.trigger;
  if (c.assigned && c.body == want && (c.part >= 0) == asPart) return;
  detach(c);
  buildShape(c);
  c.body = want;
  if (asPart)
    joinBody(c, *want);
  else
    makeOwnObject(c);
  c.assigned = true;
}

void PhysicsWorld::detach(ColliderState& c) {
  if (!c.assigned) return;
  purgePairs(c);
  placementsStale_ = true;
  if (c.part >= 0 && c.body) {
    BodyState& b = *c.body;
    b.compound->removeChildShape(c.shape.get());
    if (b.compound->getNumChildShapes() == 0)
      b.compound->addChildShape(btTransform::getIdentity(), b.standIn.get());
    refreshParts(b);
    b.shapeChanged = true;
    dirty_ = true;
  }
  if (c.motor) world_->removeAction(c.motor.get());
  if (c.object) world_->removeCollisionObject(c.object.get());
  c.motor.reset();
  c.object.reset();
  c.shape.reset();
  c.heights.clear();
  c.body = nullptr;
  c.part = -1;
  c.assigned = false;
  c.placedChain = ~0ull;
}

void PhysicsWorld::joinBody(ColliderState& c, BodyState& b) {
  const btTransform frame = bodyFrame(b, worldTransform(b.component->gameObject()));
  const btTransform local =
      frame.inverse() * worldTransform(c.component->gameObject()) * c.shapeFrame;
  if (b.parts.empty()) b.compound->removeChildShape(b.standIn.get());
  b.compound->addChildShape(local, c.shape.get());
  refreshParts(b);
  b.shapeChanged = true;
}

void PhysicsWorld::refreshParts(BodyState& b) {
  // Bullet fills a removed child's place with its last one: map the children afresh.
  const int n = b.compound->getNumChildShapes();
  b.parts.clear();
  const bool onlyStandIn = n == 1 && b.compound->getChildShape(0) == b.standIn.get();
  if (!onlyStandIn) b.parts.assign(static_cast<std::size_t>(n), nullptr);
  for (auto& c : colliders_) {
    if (c->body != &b) continue;
    c->part = -1;
    for (int i = 0; i < n && !onlyStandIn; ++i)
      if (c->shape && b.compound->getChildShape(i) == c->shape.get()) {
        c->part = i;
        b.parts[static_cast<std::size_t>(i)] = c.get();
      }
  }
}

void PhysicsWorld::makeOwnObject(ColliderState& c) {
  GameObject& o = c.component->gameObject();
  if (c.component->shape() == Collider::Shape::character) {
    auto& ch = static_cast<CharacterController&>(*c.component);
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(c.shape.get());
    ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                         toBullet(o.position()) + c.shapeFrame.getOrigin()));
    ghost->setUserIndex(kColliderTag);
    ghost->setUserPointer(&c);
    ghost->setActivationState(DISABLE_DEACTIVATION);
    world_->addCollisionObject(ghost.get(), kCharacterGroup, kCharacterMask);
    c.motor =
        std::make_unique<CharacterMotor>(ghost.get(), static_cast<btConvexShape*>(c.shape.get()),
                                         std::max(0.0f, ch.stepHeight), btVector3(0, 1, 0));
    c.motor->setGravity(btVector3(0, -std::max(0.0f, finiteOr(ch.gravity, kGravity)), 0));
    c.motor->setMaxSlope(btRadians(std::clamp(ch.maxSlope, 0.0f, 89.0f)));
    world_->addAction(c.motor.get());
    c.synced.take(o);
    c.object = std::move(ghost);
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c.shape.get());
  obj->setUserIndex(kColliderTag);
  obj->setUserPointer(&c);
  obj->setWorldTransform(worldTransform(o) * c.shapeFrame);
  int group = kStaticGroup, mask = kStaticMask;
  if (c.trigger && c.body) {
    // Moves with its body: tested every step, against everything but that body.
    obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    obj->setActivationState(DISABLE_DEACTIVATION);
    obj->setIgnoreCollisionCheck(c.body->body.get(), true);
    group = kBodyTriggerGroup;
    mask = kBodyTriggerMask;
  } else {
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Asleep: only moving things are tested against it.
    obj->setActivationState(ISLAND_SLEEPING);
    if (c.trigger) {
      group = kTriggerGroup;
      mask = kTriggerMask;
    }
  }
  world_->addCollisionObject(obj.get(), group, mask);
  c.placedChain = chainVersion(o);
  c.object = std::move(obj);
  placementsStale_ = true;
}

void PhysicsWorld::rebuildMass(BodyState& b) {
  b.shapeChanged = false;
  RigidBody& rb = *b.component;
  const bool hollow = b.parts.empty();
  const btScalar mass = rb.simulatedMass();
  if (hollow) {
    b.inertia = btVector3(1, 1, 1) * (mass * btScalar(0.004));
    if (!b.reportedHollow) {
      b.reportedHollow = true;
      log::error("RigidBody on " + rb.gameObject().path() +
                 ": no collider on its object or below it, so it collides with nothing and "
                 "sets off no trigger");
    }
  } else {
    b.compound->recalculateLocalAabb();
    b.compound->calculateLocalInertia(mass, b.inertia);
  }
  if (hollow != b.hollow) readdBody(b, hollow);
  if (!b.kinematic) {
    b.body->setMassProps(mass, b.inertia);
    b.body->updateInertiaTensor();
  }
}

void PhysicsWorld::readdBody(BodyState& b, bool hollow) {
  btRigidBody& body = *b.body;
  const btScalar mass = b.component->simulatedMass();
  // Bullet only steps bodies that were dynamic when added: a kinematic one goes back in
  // as dynamic and is made kinematic again.
  if (b.kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(mass, b.inertia);
  }
  world_->removeRigidBody(&body);
  world_->addRigidBody(&body, kBodyGroup, hollow ? 0 : kBodyMask);
  b.hollow = hollow;
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.updateInertiaTensor();  // else contacts still turn it, and it gives way
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    applyGravity(b);  // adding gave it the world's
  }
}

void PhysicsWorld::applyKinematic(BodyState& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  if (rb.kinematic_ == b.kinematic) {
    if (!b.kinematic && rb.useGravity_ != b.useGravity) applyGravity(b);
    return;
  }
  b.kinematic = rb.kinematic_;
  // Either way the body starts from rest: frozen where it stands, or let go from there.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // Bullet keeps the old turning response until told: without this, contacts still turn
    // the kinematic body (to no effect) and push what touches it far too little.
    body.updateInertiaTensor();
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(rb.simulatedMass(), b.inertia);
    body.updateInertiaTensor();
    applyGravity(b);
  }
  body.setInterpolationWorldTransform(body.getWorldTransform());
  if (b.vehicle) setVehicleActing(*b.vehicle, !b.kinematic);
}

void PhysicsWorld::applyGravity(BodyState& b) {
  b.useGravity = b.component->useGravity_;
  b.body->setGravity(btVector3(0, b.useGravity ? -kGravity : 0, 0));
}

void PhysicsWorld::placeBody(BodyState& b) {
  btRigidBody& body = *b.body;
  const btTransform t = bodyFrame(b, worldTransform(b.component->gameObject()));
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  // A place that is not sound is not kept: the step after it puts the body back.
  if (sound(t)) b.lastFinite = t;
  world_->updateSingleAabb(&body);
  b.synced.take(b.component->gameObject());
  b.stepped = false;  // a jump, not a motion to draw between steps
}

void PhysicsWorld::massChanged(BodyState& b) {
  b.shapeChanged = true;
  dirty_ = true;
  // The suspensions were built to carry the old mass.
  if (b.vehicle) takeDownVehicle(*b.vehicle);
}

void PhysicsWorld::reportNonFinite(BodyState& b) {
  if (b.reportedNonFinite) return;
  b.reportedNonFinite = true;
  log::error("RigidBody on " + b.component->gameObject().path() +
             ": its place, turn or velocity is no longer a finite number within the world's "
             "range (1e7 m, 1e7 m/s); it goes back to its last sound place, at rest (said once "
             "for this body)");
}

void PhysicsWorld::recoverBody(BodyState& b) {
  reportNonFinite(b);
  btRigidBody& body = *b.body;
  const btVector3 rest(0, 0, 0);
  body.setWorldTransform(b.lastFinite);
  body.setInterpolationWorldTransform(b.lastFinite);
  body.setLinearVelocity(rest);
  body.setAngularVelocity(rest);
  body.setInterpolationLinearVelocity(rest);
  body.setInterpolationAngularVelocity(rest);
  body.clearForces();
  body.forceActivationState(DISABLE_DEACTIVATION);
  // Its contacts hold the impulses that went wrong, and Bullet would start from them again.
  if (btBroadphaseProxy* proxy = body.getBroadphaseHandle())
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  world_->updateSingleAabb(&body);
  if (b.vehicle && b.vehicle->vehicle) {
    btRaycastVehicle& v = *b.vehicle->vehicle;
    v.resetSuspension();
    // The wheels' spin only ever adds up: a non-finite one would stay so.
    for (int i = 0; i < v.getNumWheels(); ++i) {
      v.getWheelInfo(i).m_rotation = 0;
      v.getWheelInfo(i).m_deltaRotation = 0;
    }
  }
}

void PhysicsWorld::buildVehicle(VehicleState& v) {
  VehicleController& vc = *v.component;
  GameObject& o = vc.gameObject();
  auto fault = [&](const std::string& what) {
    if (v.reported) return;
    v.reported = true;
    log::error("VehicleController on " + o.path() + ": " + what);
  };
  RigidBody* rb = o.getComponent<RigidBody>();
  if (!rb || !rb->state_ || !rb->state_->body) {
    fault("no RigidBody on its object, so it cannot drive");
    return;
  }
  BodyState& b = *rb->state_;
  std::vector<VehicleWheel*> wheels;
  for (std::size_t i = 0; i < vc.wheels_.size(); ++i) {
    if (VehicleWheel* w = vc.wheels_[i].get())
      wheels.push_back(w);
    else
      fault("wheels[" + std::to_string(i) + "] is an empty reference; that wheel is left out");
  }
  if (wheels.empty()) {
    fault("no wheels, so it cannot drive (it is a plain body)");
    return;
  }
  v.body = &b;
  b.vehicle = &v;
  v.raycaster = std::make_unique<WheelRaycaster>(*world_, *b.body);
  btRaycastVehicle::btVehicleTuning tuning;
  v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.raycaster.get());
  v.vehicle->setCoordinateSystem(0, 1, 2);
  const btTransform chassis = b.body->getWorldTransform();
  const btVector3 up = chassis.getBasis().getColumn(1);
  const btScalar mass = rb->simulatedMass();
  for (VehicleWheel* w : wheels) {
    const GameObject& wo = w->gameObject();
    const btTransform parent =
        wo.parent() ? worldTransform(*wo.parent()) : btTransform::getIdentity();
    const btVector3 centre = parent * toBullet(w->restPosition());
    const btVector3 mount = chassis.inverse() * (centre + up * w->suspensionRestLength);
    btWheelInfo& info = v.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            w->suspensionRestLength, w->radius, tuning, w->steer);
    info.m_suspensionStiffness = w->suspensionStiffness;
    info.m_wheelsDampingCompression = w->dampingCompression;
    info.m_wheelsDampingRelaxation = w->dampingRelaxation;
    info.m_frictionSlip = w->friction;
    info.m_rollInfluence = w->rollInfluence;
    info.m_maxSuspensionTravelCm = w->suspensionTravel * 100;
    // Any one wheel may carry the whole vehicle several times over (a hard landing).
    info.m_maxSuspensionForce = mass * kGravity * 4;
  }
  v.wheels = std::move(wheels);
  v.vehicle->resetSuspension();
  setVehicleActing(v, !b.kinematic);
}

void PhysicsWorld::setVehicleActing(VehicleState& v, bool acting) {
  // Bullet's vehicle divides by the chassis mass: it must not run on a kinematic chassis.
  v.acting = acting && v.vehicle;
}

void PhysicsWorld::takeDownVehicle(VehicleState& v) {
  setVehicleActing(v, false);
  if (v.body) v.body->vehicle = nullptr;
  v.vehicle.reset();
  v.raycaster.reset();
  v.wheels.clear();
  v.body = nullptr;
  dirty_ = true;  // built again if its body comes back
}

// --- joints
// ----------------------------------------------------------------------------------------

void PhysicsWorld::syncJoints() {
  auto inPlay = [](const RigidBody* rb) -> BodyState* {
    return rb && rb->state_ && rb->state_->body ? rb->state_ : nullptr;
  };
  for (auto& jp : joints_) {
    JointState& j = *jp;
    const RigidBody* ownBody = j.component->gameObject().getComponent<RigidBody>();
    if (!ownBody && !j.reported) {
      j.reported = true;
      log::error("HingeJoint on " + j.component->gameObject().path() +
                 ": no RigidBody on its object, so it ties nothing");
    }
    BodyState* own = inPlay(ownBody);
    BodyState* connected = inPlay(j.component->connectedBody.get());
    if (own == connected) own = connected = nullptr;  // a body is not tied to itself
    if (j.constraint && (j.own != own || j.connected != connected)) takeDownJoint(j);
    if (!j.constraint && own && connected) buildJoint(j, *own, *connected);
  }
}

void PhysicsWorld::buildJoint(JointState& j, BodyState& own, BodyState& connected) {
  const HingeJoint& joint = *j.component;
  btRigidBody& a = *own.body;
  btRigidBody& b = *connected.body;
  // The anchor and axis are in the object's space; the body's frame sits at its centre of
  // mass, turned as the object is.
  const btTransform& frameA = a.getWorldTransform();
  const btVector3 pivot = frameA * (toBullet(joint.anchor) - own.centerOfMass);
  const btVector3 hinge = frameA.getBasis() * toBullet(joint.axis).normalized();
  // The tip axis lies across the line from the pivot to the body's centre: a trolley tips
  // over the crest of a hill about it. A centre on the hinge axis leaves any cross axis.
  btVector3 tip = hinge.cross(frameA.getOrigin() - pivot);
  if (tip.length2() < btScalar(1e-8)) {
    btVector3 other;
    btPlaneSpace1(hinge, tip, other);
  }
  j.constraint = std::make_unique<btUniversalConstraint>(a, b, pivot, hinge, tip.normalized());
  // Tied bodies overlap at the pivot (a tow bar under the vehicle's tail): they must not push
  // each other apart.
  world_->addConstraint(j.constraint.get(), true);
  j.own = &own;
  j.connected = &connected;
}

void PhysicsWorld::takeDownJoint(JointState& j) {
  if (j.constraint) world_->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.own = nullptr;
  j.connected = nullptr;
}

// --- stepping
// ---------------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(double dt) {
  // Nothing in play (the menus): nothing to build, step, place or report.
  if (!dirty_ && bodies_.empty() && colliders_.empty() && vehicles_.empty() && joints_.empty())
    return;
  const float step = static_cast<float>(dt);
  flush();
  takeInMoves(step);
  syncJoints();
  world_->stepSimulation(btScalar(dt), 0);
  writeOutPlaces();
  findContacts();
  deliverEvents();
}

void PhysicsWorld::takeInMoves(float dt) {
  for (auto& bp : bodies_) {
    BodyState& b = *bp;
    RigidBody& rb = *b.component;
    applyKinematic(b);
    btRigidBody& body = *b.body;
    const GameObject& o = rb.gameObject();
    if (b.kinematic) {
      // Follows its object (and its parents) with the motion in between, so it pushes; an
      // object put nowhere (a non-finite place) leaves it where it was.
      const btTransform t = bodyFrame(b, worldTransform(o));
      if (sound(t))
        body.setWorldTransform(t);
      else
        reportNonFinite(b);
      b.synced.take(o);
      continue;
    }
    // Moved by game code, itself or with an object above it: it jumps there, keeping its
    // velocity, so what it is tied to (a towed trolley) comes along unstrained.
    if (b.synced.movedFrom(o)) placeBody(b);
    body.setLinearVelocity(body.getLinearVelocity() * dragFactor(rb.drag_, dt));
    body.setAngularVelocity(body.getAngularVelocity() * dragFactor(rb.angularDrag_, dt));
  }
  if (placementsStale_) {
    placementsStale_ = false;
    placements_.clear();
    for (auto& c : colliders_)
      if (c->object && !c->motor) placements_.push_back({&c->component->gameObject(), c.get()});
  }
  for (const Placement& p : placements_) {
    const unsigned long long chain = chainVersion(*p.object);
    ColliderState& c = *p.collider;
    if (chain == c.placedChain) continue;
    c.object->setWorldTransform(worldTransform(*p.object) * c.shapeFrame);
    world_->updateSingleAabb(c.object.get());
    c.placedChain = chain;
  }
  // The vehicles are updated here rather than as Bullet actions (which run after the step
  // has moved the bodies): the suspension then holds the chassis up within the same step,
  // and a vehicle at rest reads a velocity of 0, not one step of gravity.
  for (auto& v : vehicles_)
    if (v->acting) {
      v->drive(dt, kGravity);
      v->vehicle->updateVehicle(dt);
    }
  for (auto& cp : colliders_)
    if (cp->motor) stepCharacter(*cp, dt);
}

void PhysicsWorld::writeOutPlaces() {
  // A body's object is placed after its ancestors' objects: an object keeps its place
  // relative to its parent, so a parent written later would carry it off its body's place.
  writeOrder_.clear();
  for (auto& bp : bodies_) {
    if (bp->kinematic) continue;
    int depth = 0;
    for (const GameObject* p = bp->component->gameObject().parent(); p; p = p->parent()) ++depth;
    writeOrder_.emplace_back(depth, bp.get());
  }
  // Stable: bodies at the same depth keep their joining order, the same every run.
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& entry : writeOrder_) {
    BodyState& b = *entry.second;
    const bool recovered = !simulable(*b.body);
    if (recovered)
      recoverBody(b);
    else
      b.lastFinite = b.body->getWorldTransform();
    const btTransform t =
        b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.centerOfMass);
    GameObject& o = b.component->gameObject();
    b.stepFromPosition = o.position();
    b.stepFromRotation = o.rotation();
    b.stepped = true;
    o.setPosition(fromBullet(t.getOrigin()));
    o.setRotation(fromBullet(t.getRotation()).normalized());
    b.synced.take(o);
    if (recovered) b.stepped = false;  // a jump back, not a motion to draw
  }
  for (auto& v : vehicles_)
    if (v->acting) v->reportWheels();
  for (auto& cp : colliders_)
    if (cp->motor) placeCharacter(*cp);
}

void PhysicsWorld::frameEnd() {
  for (auto& v : vehicles_)
    if (v->acting) v->showWheels();
}

void PhysicsWorld::collectStepMotions(std::vector<StepMotion>& out) const {
  for (const auto& bp : bodies_) {
    const GameObject& o = bp->component->gameObject();
    if (bp->stepped && !bp->kinematic && !bp->synced.movedFrom(o))
      out.push_back({&o, bp->stepFromPosition, bp->stepFromRotation});
  }
  for (const auto& cp : colliders_) {
    if (!cp->motor || !cp->stepped) continue;
    const GameObject& o = cp->component->gameObject();
    if (!cp->synced.movedFrom(o)) out.push_back({&o, cp->stepFrom, o.rotation()});
  }
}

std::vector<btRaycastVehicle*> PhysicsWorld::drivingVehicles() const {
  std::vector<btRaycastVehicle*> out;
  for (const auto& v : vehicles_)
    if (v->acting) out.push_back(v->vehicle.get());
  return out;
}

ColliderState* PhysicsWorld::colliderOf(const btCollisionObject* object, int part) const {
  if (object->getUserIndex() == kColliderTag)
    return static_cast<ColliderState*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyTag) return nullptr;
  const auto* b = static_cast<const BodyState*>(object->getUserPointer());
  if (part < 0 || static_cast<std::size_t>(part) >= b->parts.size()) return nullptr;
  return b->parts[static_cast<std::size_t>(part)];
}

void PhysicsWorld::findContacts() {
  newOverlaps_.clear();
  newTouches_.clear();
  auto moving = [](const ColliderState* c) { return c->body || c->motor; };
  auto physical = [](const ColliderState* c) {
    return c->body && !c->body->kinematic && c->part >= 0;
  };
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > kTouching) continue;
      // One manifold holds the contacts of one pair of colliders: its first real point names them.
      ColliderState* a = colliderOf(m->getBody0(), p.m_index0);
      ColliderState* b = colliderOf(m->getBody1(), p.m_index1);
      if (!a || !b || a == b || (a->body && a->body == b->body)) break;
      Pair pair{pairKey(a->id, b->id), a->id < b->id ? a : b, a->id < b->id ? b : a};
      if (a->trigger || b->trigger) {
        if (moving(a) || moving(b)) newOverlaps_.push_back(pair);
      } else if (physical(a) || physical(b)) {
        newTouches_.push_back(pair);
      }
      break;
    }
  }
  auto settle = [](std::vector<Pair>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end(),
                        [](const Pair& x, const Pair& y) { return x.key == y.key; }),
            v.end());
  };
  settle(newOverlaps_);
  settle(newTouches_);

  events_.clear();
  auto note = [&](Event::Kind kind, const Pair& p) {
    events_.push_back({kind, Handle<Collider>(p.a->component), Handle<Collider>(p.b->component)});
  };
  // Entries of solid contacts: in the new list, not in the old one (both sorted).
  for (std::size_t i = 0, j = 0; i < newTouches_.size(); ++i) {
    while (j < touches_.size() && touches_[j].key < newTouches_[i].key) ++j;
    if (j == touches_.size() || touches_[j].key != newTouches_[i].key)
      note(Event::Kind::collisionEnter, newTouches_[i]);
  }
  for (std::size_t i = 0, j = 0; i < newOverlaps_.size(); ++i) {
    while (j < overlaps_.size() && overlaps_[j].key < newOverlaps_[i].key) ++j;
    if (j == overlaps_.size() || overlaps_[j].key != newOverlaps_[i].key)
      note(Event::Kind::triggerEnter, newOverlaps_[i]);
  }
  for (const Pair& p : newOverlaps_) note(Event::Kind::triggerStay, p);
  for (std::size_t i = 0, j = 0; i < overlaps_.size(); ++i) {
    while (j < newOverlaps_.size() && newOverlaps_[j].key < overlaps_[i].key) ++j;
    if (j == newOverlaps_.size() || newOverlaps_[j].key != overlaps_[i].key)
      note(Event::Kind::triggerExit, overlaps_[i]);
  }
  // From here on a collider that leaves the world takes its pairs with it.
  overlaps_.swap(newOverlaps_);
  touches_.swap(newTouches_);
}

void PhysicsWorld::deliverEvents() {
  static constexpr const char* kNames[] = {"onCollisionEnter", "onTriggerEnter", "onTriggerStay",
                                           "onTriggerExit"};
  auto deliver = [&](Event::Kind kind, const Handle<Collider>& self,
                     const Handle<Collider>& other) {
    Collider* s = self.get();
    Collider* o = other.get();
    if (!s || !o) return;
    receivers_.clear();
    for (const auto& c : s->gameObject().components()) receivers_.emplace_back(c.get());
    if (s->state_ && s->state_->body) {
      GameObject& bodyObject = s->state_->body->component->gameObject();
      if (&bodyObject != &s->gameObject())
        for (const auto& c : bodyObject.components()) receivers_.emplace_back(c.get());
    }
    for (const Handle<Component>& h : receivers_) {
      Component* c = h.get();
      // A handler may switch either collider off: from then on the pair reports nothing.
      if (!s->isActiveAndEnabled() || !o->isActiveAndEnabled()) return;
      if (!c || !c->isActiveAndEnabled()) continue;
      guarded(c, kNames[static_cast<int>(kind)], [&] {
        switch (kind) {
          case Event::Kind::collisionEnter:
            c->onCollisionEnter(*o);
            break;
          case Event::Kind::triggerEnter:
            c->onTriggerEnter(*o);
            break;
          case Event::Kind::triggerStay:
            c->onTriggerStay(*o);
            break;
          case Event::Kind::triggerExit:
            c->onTriggerExit(*o);
            break;
        }
      });
    }
  };
  // This step's events, whatever the handlers change.
  const std::vector<Event> events = std::move(events_);
  events_.clear();
  for (const Event& e : events) {
    deliver(e.kind, e.a, e.b);
    deliver(e.kind, e.b, e.a);
  }
}

void PhysicsWorld::purgePairs(const ColliderState& c) {
  auto involves = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
  std::erase_if(overlaps_, involves);
  std::erase_if(touches_, involves);
}

}  // namespace mh::engine
