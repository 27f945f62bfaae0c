#pragma once
// The values the automation driver answers, as JSON:
// - positions and rotations are world values (rotations as Euler degrees); vectors and
//   colours are lists of numbers;
// - a plain field: its number, bool or string; a list field: the list of its entries; a
//   reference: the object it points at (a component: its object), or null when empty;
// - an object: {name, path, parent, childCount, tag, active, activeSelf, position,
//   rotation} and what its components add (see objectValue);
// - a material: {name, floats: {property: value}}.

#include <cstddef>
#include <nlohmann/json.hpp>

#include "app/driver/ref_resolver.h"
#include "engine/core/game_object.h"
#include "engine/core/internal/engine.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"

namespace mh::app {

/// The object and the read-only properties its components declare (the first component
/// answers a name two of them declare): text; value, min, max (slider); interactable
/// (button); playing, volume (audio source); drag, kinematic, velocity (rigid body);
/// colliderEnabled; engineRunning, engineTorque, maxSpeed, speed in km/h (vehicle
/// controller); cameraTarget (the chase camera's target's path); rendererEnabled,
/// skinnedRendererEnabled, mainTextureOffset; animator (its bool parameters by name);
/// pathFollowerEnabled.
[[nodiscard]] nlohmann::json objectValue(const GameObject& object);
/// null for no material.
[[nodiscard]] nlohmann::json materialValue(const Material* material);
[[nodiscard]] nlohmann::json elementValue(const FieldInfo& field, const Component& c,
                                          std::size_t i);
[[nodiscard]] nlohmann::json fieldValue(const FieldInfo& field, const Component& c);
/// What `get` answers for the target; throws DriverError for a handler.
[[nodiscard]] nlohmann::json readTarget(const Target& target, engine::Engine& engine);

[[nodiscard]] nlohmann::json vectorValue(const Vec3& v);
/// Numbers that are exactly single-precision values written as their shortest decimal
/// (0.8f as 0.8, not 0.800000011920929), everywhere in `value`.
[[nodiscard]] nlohmann::json tidyNumbers(nlohmann::json value);
/// Equal JSON, where numbers need only agree to single precision (a float field set to 0.8
/// equals 0.8).
[[nodiscard]] bool sameValue(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace mh::app
