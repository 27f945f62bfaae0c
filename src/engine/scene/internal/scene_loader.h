#pragma once
// Reads a scene file into objects that are not yet in play, validating everything first: the
// JSON itself, unknown keys, types and fields, value types, references, array lengths, what
// each component's describe declares (scene_validator.h) and each component's own checks.
// A bad file gives one error naming the file, the object path, the component, the field,
// the slot where there is one, and what was expected.
//
// File shape:
//   { "name": "...", "materials": [{name, shader, color, texture, floats, offsets}],
//     "sky": "material name", "templates": {"coin": {object}}, "objects": [{object}] }
// Object: { name, id, tag, active, position, rotation (Euler degrees), scale, template,
//           components: [{type, enabled, <field>: value}], children: [{object}] }
// A reference is "#id", a path of names from the scene root ("Level0/Start"), or a path
// relative to the component's own object ("./Wheel", "../Marker").
// An object with "template" starts as a copy of that template; its own keys replace the
// template's, and its components add to or update the template's components of that type.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/scene/internal/scene_manager.h"

namespace mh::engine {

[[nodiscard]] std::optional<LoadedScene> readSceneFile(const std::filesystem::path& file,
                                                       std::string& error);
[[nodiscard]] std::optional<LoadedScene> readSceneJson(const nlohmann::json& doc,
                                                       const std::string& label,
                                                       std::string& error);

}  // namespace mh::engine
