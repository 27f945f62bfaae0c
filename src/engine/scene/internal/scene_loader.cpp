#include "engine/scene/internal/scene_loader.h"

#include <map>
#include <sstream>

#include "engine/core/internal/object_access.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/scene/internal/field_json.h"
#include "engine/scene/internal/json_text.h"
#include "engine/scene/internal/scene_validator.h"

namespace mh::engine {
namespace {

using nlohmann::json;

struct Failure {
  std::string message;
};

struct PendingComponent {
  Component* component;
  const TypeInfo* type;
  json fields;
  std::string where;  // "object path: Type"
};

class Loader {
 public:
  explicit Loader(std::string label) : label_(std::move(label)) {}

  LoadedScene load(const json& doc) {
    if (!doc.is_object()) fail("", "expected a scene object at the top of the file");
    for (const auto& [key, _] : doc.items()) {
      if (key != "name" && key != "materials" && key != "sky" && key != "templates" &&
          key != "objects")
        fail("", "unknown key " + describeJson(key) +
                     " (expected name, materials, sky, templates, objects)");
    }
    if (doc.contains("materials")) readMaterials(doc["materials"]);
    if (doc.contains("templates")) {
      if (!doc["templates"].is_object()) fail("templates", "expected an object of named templates");
      templates_ = doc["templates"];
    }
    if (!doc.contains("objects") || !doc["objects"].is_array())
      fail("", "expected \"objects\": a list of objects");
    for (const auto& o : doc["objects"]) scene_.roots.push_back(build(o, nullptr, 0));
    resolveFields();
    if (doc.contains("sky")) {
      if (!doc["sky"].is_string()) fail("sky", "expected the name of a material");
      std::string error;
      Material* m = findMaterial(doc["sky"].get<std::string>(), error);
      if (!m) fail("sky", error);
      scene_.sky = m;
    }
    return std::move(scene_);
  }

 private:
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw Failure{label_ + ": " + (where.empty() ? "" : where + ": ") + what};
  }

  void readMaterials(const json& list) {
    if (!list.is_array()) fail("materials", "expected a list of materials");
    for (const auto& m : list) {
      if (!m.is_object() || !m.contains("name") || !m["name"].is_string())
        fail("materials", "each material needs a \"name\"");
      const std::string name = m["name"].get<std::string>();
      const std::string where = "material " + log::excerpt(name);
      std::string error;
      if (findMaterial(name, error)) fail(where, "a second material with this name");
      auto mat = std::make_unique<Material>(name);
      for (const auto& [key, v] : m.items()) {
        if (key == "name") continue;
        if (key == "shader") {
          if (!v.is_string() || (v != "standard" && v != "unlit" && v != "sky"))
            fail(where, "shader: expected \"standard\", \"unlit\" or \"sky\"");
          mat->shader = v.get<std::string>();
        } else if (key == "texture") {
          if (!v.is_string()) fail(where, "texture: expected the name of a generated texture");
          mat->texture = v.get<std::string>();
        } else if (key == "color") {
          if (!v.is_array() || v.size() < 3 || v.size() > 4)
            fail(where, "color: expected [r, g, b] or [r, g, b, a]");
          float x[4] = {1, 1, 1, 1};
          for (std::size_t i = 0; i < v.size(); ++i)
            if (!readFloat(v[i], x[i])) fail(where, "color: expected numbers");
          mat->color = {x[0], x[1], x[2], x[3]};
        } else if (key == "floats") {
          if (!v.is_object()) fail(where, "floats: expected {property: number}");
          for (const auto& [p, f] : v.items()) {
            float x = 0;
            if (!readFloat(f, x)) fail(where, "floats: " + log::excerpt(p) + ": expected a number");
            mat->setFloat(p, x);
          }
        } else if (key == "offsets") {
          if (!v.is_object()) fail(where, "offsets: expected {property: [x, y]}");
          for (const auto& [p, f] : v.items()) {
            float x = 0, y = 0;
            if (!f.is_array() || f.size() != 2 || !readFloat(f[0], x) || !readFloat(f[1], y))
              fail(where, "offsets: " + log::excerpt(p) + ": expected [x, y]");
            mat->setTextureOffset(p, {x, y});
          }
        } else {
          fail(where, "unknown key " + describeJson(key));
        }
      }
      scene_.materials.push_back(std::move(mat));
    }
  }

  Material* findMaterial(const std::string& name, std::string& error) const {
    for (const auto& m : scene_.materials)
      if (m->name() == name) return m.get();
    error = "no material named \"" + name + "\" in the scene";
    return nullptr;
  }

  json expand(const json& desc, const std::string& where, int depth) const {
    if (!desc.is_object()) fail(where, "expected an object");
    if (!desc.contains("template")) return desc;
    if (depth > 16) fail(where, "templates nest too deeply");
    if (!desc["template"].is_string()) fail(where, "template: expected a template name");
    const std::string name = desc["template"].get<std::string>();
    if (!templates_.contains(name)) fail(where, "no template named " + describeJson(name));
    json out =
        expand(templates_[name], where + " (template " + log::excerpt(name) + ")", depth + 1);
    for (const auto& [key, v] : desc.items()) {
      if (key == "template") continue;
      if (key != "components") {
        out[key] = v;
        continue;
      }
      if (!v.is_array()) fail(where, "components: expected a list");
      json& mine = out["components"];
      if (!mine.is_array()) mine = json::array();
      for (const auto& c : v) {
        bool merged = false;
        for (auto& existing : mine) {
          if (c.is_object() && existing.is_object() && c.contains("type") &&
              existing.value("type", json()) == c["type"]) {
            existing.update(c);
            merged = true;
            break;
          }
        }
        if (!merged) mine.push_back(c);
      }
    }
    return out;
  }

  std::unique_ptr<GameObject> build(const json& raw, GameObject* parent, int depth) {
    const std::string parentPath = parent ? parent->path() + "/" : "";
    // Templates whose children use templates multiply: the count stops a small file from
    // building billions of objects.
    if (++objects_ > kMaxObjects) {
      fail(parentPath + "?", "more than " + std::to_string(kMaxObjects) + " objects in one scene");
    }
    const bool named = raw.is_object() && raw.contains("name") && raw["name"].is_string();
    const json desc =
        expand(raw, parentPath + (named ? log::excerpt(raw["name"].get<std::string>()) : "?"), 0);
    if (!desc.contains("name") || !desc["name"].is_string())
      fail(parentPath + "?", "every object needs a \"name\"");
    auto obj = std::make_unique<GameObject>(desc["name"].get<std::string>());
    if (parent) ObjectAccess::setParentPointer(*obj, parent);
    const std::string where = log::excerpt(obj->path());
    if (depth > 64) fail(where, "objects nest too deeply");
    for (const auto& [key, v] : desc.items()) {
      if (key == "name" || key == "components" || key == "children") continue;
      if (key == "id") {
        if (!v.is_string() || v.get<std::string>().empty()) fail(where, "id: expected a string");
        if (!ids_.emplace(v.get<std::string>(), obj.get()).second)
          fail(where, "id " + describeJson(v) + " is used twice");
      } else if (key == "tag") {
        if (!v.is_string()) fail(where, "tag: expected a string");
        obj->setTag(v.get<std::string>());
      } else if (key == "active") {
        if (!v.is_boolean()) fail(where, "active: expected true or false");
        ObjectAccess::setActiveSelfRaw(*obj, v.get<bool>());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 x;
        if (!readVec3(v, x)) fail(where, key + ": expected a list of 3 numbers");
        if (key == "position")
          obj->setLocalPosition(x);
        else if (key == "rotation")
          obj->setLocalRotation(Quat::fromEuler(x));
        else
          obj->setLocalScale(x);
      } else {
        fail(where, "unknown key " + describeJson(key) +
                        " (expected name, id, tag, active, position, rotation, scale, "
                        "template, components, children)");
      }
    }
    if (desc.contains("components")) {
      if (!desc["components"].is_array()) fail(where, "components: expected a list");
      for (const auto& c : desc["components"]) addComponent(*obj, c, where);
    }
    if (desc.contains("children")) {
      if (!desc["children"].is_array()) fail(where, "children: expected a list");
      for (const auto& child : desc["children"]) {
        auto built = build(child, obj.get(), depth + 1);
        ObjectAccess::adoptChild(*obj, std::move(built));
      }
    }
    if (parent) ObjectAccess::setParentPointer(*obj, nullptr);  // adoptChild sets it again
    return obj;
  }

  void addComponent(GameObject& obj, const json& c, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      fail(where, "each component needs a \"type\"");
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = Registry::get().find(typeName);
    if (!type) fail(where, "unknown component type " + describeJson(typeName));
    const std::string at = where + ": " + typeName;
    json fields = json::object();
    for (const auto& [key, v] : c.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!v.is_boolean()) fail(at, "enabled: expected true or false");
        continue;
      }
      if (!type->field(key)) fail(at, "unknown field " + describeJson(key));
      fields[key] = v;
    }
    Component& comp = obj.attach(type->create());
    ObjectAccess::setEnabledRaw(comp, c.value("enabled", true));
    pending_.push_back({&comp, type, std::move(fields), at});
  }

  GameObject* resolve(const std::string& ref, const Component& from, std::string& error) const {
    if (ref.starts_with("#")) {
      auto it = ids_.find(ref.substr(1));
      if (it == ids_.end()) error = "no object with id " + describeJson(ref.substr(1));
      return it == ids_.end() ? nullptr : it->second;
    }
    std::stringstream parts(ref);
    std::string part;
    GameObject* at = nullptr;
    bool first = true;
    const bool relative = ref.starts_with("./") || ref.starts_with("../");
    if (relative) at = &from.gameObject();
    while (std::getline(parts, part, '/')) {
      if (relative && part == ".") continue;
      if (relative && part == "..") {
        at = at ? at->parent() : nullptr;
        if (!at) break;
        continue;
      }
      GameObject* next = nullptr;
      if (first && !relative) {
        for (const auto& r : scene_.roots)
          if (r->name() == part) {
            next = r.get();
            break;
          }
      } else if (at) {
        next = at->findChild(part);
      }
      first = false;
      at = next;
      if (!at) break;
    }
    if (!at) error = "no object at " + describeJson(ref);
    return at;
  }

  void resolveFields() {
    for (auto& p : pending_) {
      RefResolver refs{
          [&](const std::string& ref, std::string& error) {
            return resolve(ref, *p.component, error);
          },
          [&](const std::string& name, std::string& error) { return findMaterial(name, error); }};
      for (const FieldInfo& f : p.type->fields) {
        if (p.fields.contains(f.name)) {
          std::string error = setField(f, *p.component, p.fields[f.name], refs);
          if (!error.empty()) fail(p.where, f.name + ": " + error);
        } else if (f.isArray && f.minSlots > 0) {
          fail(p.where, f.name + ": expected at least " + std::to_string(f.minSlots) +
                            " entries, the field is missing");
        }
        std::string error = checkDeclaredField(f, *p.component);
        if (!error.empty()) fail(p.where, error);
      }
      if (p.type->validate) {
        std::string error = p.type->validate(*p.component);
        if (!error.empty()) fail(p.where, error);
      }
    }
    // A collider says whether it is a trigger volume through its fields, set above.
    for (const auto& p : pending_) {
      std::string error = checkTriggerVolume(*p.component);
      if (!error.empty()) fail(p.where, error);
    }
  }

  static constexpr int kMaxObjects = 200'000;  // objects one scene may build, at most

  std::string label_;
  int objects_ = 0;  // built so far
  json templates_ = json::object();
  std::map<std::string, GameObject*> ids_;
  std::vector<PendingComponent> pending_;
  LoadedScene scene_;
};

}  // namespace

std::optional<LoadedScene> readSceneJson(const json& doc, const std::string& label,
                                         std::string& error) {
  try {
    return Loader(label).load(doc);
  } catch (const Failure& f) {
    error = f.message;
  } catch (const std::exception& e) {
    error = label + ": " + e.what();
  }
  return std::nullopt;
}

std::optional<LoadedScene> readSceneFile(const std::filesystem::path& file, std::string& error) {
  const auto doc = readJsonFile(file, error);
  if (!doc) return std::nullopt;
  return readSceneJson(*doc, file.string(), error);
}

}  // namespace mh::engine
