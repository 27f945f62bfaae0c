#pragma once
// Reading and writing reflected fields as JSON, shared by the scene loader and the
// automation driver.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"

namespace mh::engine {

/// Finds the target of a reference written in a scene ("#id" or a path of names), or the
/// material with that name. Answers nullptr with `error` set when there is none.
struct RefResolver {
  std::function<GameObject*(const std::string& ref, std::string& error)> object;
  std::function<Material*(const std::string& name, std::string& error)> material;
};

/// Stores `value` in element `i` of the field; answers what was wrong, or "".
[[nodiscard]] std::string setElement(const FieldInfo& f, Component& c, std::size_t i,
                                     const nlohmann::json& value, const RefResolver& refs);
/// Stores a whole field (a list for arrays); answers what was wrong, or "". Nothing changes
/// on an error.
[[nodiscard]] std::string setField(const FieldInfo& f, Component& c, const nlohmann::json& value,
                                   const RefResolver& refs);
/// The element as JSON: numbers, bools, strings, lists for vectors and colours, the path of
/// a referenced object, the name of a material, null for an empty reference, and a
/// read-only element as its Value shows it.
[[nodiscard]] nlohmann::json getElement(const FieldInfo& f, const Component& c, std::size_t i);
[[nodiscard]] nlohmann::json getField(const FieldInfo& f, const Component& c);

/// A value as JSON: null, a bool, a number, a string, an array or an object.
[[nodiscard]] nlohmann::json jsonOf(const Value& value);

[[nodiscard]] const char* kindName(FieldKind kind) noexcept;

/// A message's view of a value: at most 60 bytes of its JSON, written without ever going
/// deeper than those bytes reach (a value nested thousands deep is never printed whole).
[[nodiscard]] std::string describeJson(const nlohmann::json& value);

/// A number that fits a float (finite, at most about 3.4e38 either way); false otherwise.
bool readFloat(const nlohmann::json& v, float& out);
bool readVec3(const nlohmann::json& v, Vec3& out);

}  // namespace mh::engine
