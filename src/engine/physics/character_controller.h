#pragma once
// The character on foot: a kinematic capsule that walks forward and back along its facing,
// turns, falls under gravity, climbs small steps and stays on the terrain, moved in the
// physics world's fixed step. It is a collider itself: trigger volumes report it (and it
// them), like any other collider. Its object's origin is at the character's feet.
//
// Input, per fixed step: a move held on it (automation), else the player's walking stick
// (controls::playerWalk). The animator on the object or below it has its walk parameter
// ("Walk") set while the character is told to walk.
//
// Taking the character out of play without moving it is the scene's business: disable the
// SkinnedMeshRenderer on its body object (setEnabled(false)) to hide it and switch its
// camera off; the controller, its collider and its trigger contacts stay as they are.

#include <optional>
#include <string>

#include "engine/physics/collider.h"

namespace mh {

template <class C>
class Describe;

class CharacterController final : public Collider {
 public:
  static void describe(Describe<CharacterController>& d);
  CharacterController() noexcept : Collider(Shape::character) {}

  // --- walking ---------------------------------------------------------------------------------
  /// Holds a move until changed or released: forward -1..1 (backwards to forwards), turn
  /// -1..1 (left to right).
  void holdMove(float forward, float turn) noexcept;
  void releaseMove() noexcept { held_.reset(); }
  /// Whether it was told to walk in the last fixed step.
  [[nodiscard]] bool isWalking() const noexcept { return walking_; }
  /// Whether it stood on something at the end of the last fixed step.
  [[nodiscard]] bool onGround() const noexcept { return onGround_; }

  // --- placing ---------------------------------------------------------------------------------
  /// Puts the character there at once (feet at `position`), falling from rest.
  void teleport(const Vec3& position, const Quat& rotation);

  [[nodiscard]] Vec3 worldCenter() const noexcept override;

  // Designer fields.
  float radius = 0.3f;                 ///< m; above 0
  float height = 1.8f;                 ///< feet to head, m; at least 2 * radius
  float stepHeight = 0.35f;            ///< highest step it walks up, m; 0 or more
  float walkSpeed = 1.8f;              ///< m/s; 0 or more
  float turnSpeed = 150;               ///< degrees/s; 0 or more
  float gravity = 9.81f;               ///< m/s^2; 0 or more
  float maxSlope = 50;                 ///< steepest ground it walks up, degrees, 0..89
  std::string walkParameter = "Walk";  ///< the animator bool that follows walking; "" = none

  // Engine side: the physics world's fixed step.
  [[nodiscard]] Vec2 takeMove() noexcept;  ///< this step's move (x = turn, y = forward)
  void reportStep(bool walking, bool onGround);

 private:
  std::optional<Vec2> held_;
  bool walking_ = false;
  bool onGround_ = false;
};

}  // namespace mh
