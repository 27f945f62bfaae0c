#include "app/driver/value_reader.h"

#include <charconv>
#include <cmath>

#include "app/driver/driver_error.h"
#include "app/driver/driver_statics.h"
#include "engine/scene/internal/field_json.h"

namespace mh::app {
namespace {

using nlohmann::json;

/// The components' part of an object's value: the properties their describe functions
/// declare. Where two components show the same name, the first in attachment order answers.
void addComponentValues(const GameObject& o, json& out) {
  for (const auto& c : o.components()) {
    const TypeInfo* type = c->typeInfo();
    if (!type) continue;
    for (const PropertyInfo& p : type->properties)
      if (!out.contains(p.name)) out[p.name] = engine::jsonOf(p.read(*c));
  }
}

bool isFloatValue(double d) {
  return std::isfinite(d) && static_cast<double>(static_cast<float>(d)) == d;
}

double shortestDecimal(float f) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  double d = f;
  std::from_chars(buf, end, d);
  return d;
}

}  // namespace

json vectorValue(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

json objectValue(const GameObject& o) {
  json out = {{"name", o.name()},
              {"path", o.path()},
              {"parent", o.parent() ? json(o.parent()->path()) : json(nullptr)},
              {"childCount", o.childCount()},
              {"tag", o.tag()},
              {"active", o.activeInHierarchy()},
              {"activeSelf", o.activeSelf()},
              {"position", vectorValue(o.position())},
              {"rotation", vectorValue(o.rotation().toEuler())}};
  addComponentValues(o, out);
  return out;
}

json materialValue(const Material* m) {
  if (!m) return nullptr;
  json floats = json::object();
  for (const auto& [name, value] : m->floats()) floats[name] = value;
  return {{"name", m->name()}, {"floats", floats}};
}

json elementValue(const FieldInfo& f, const Component& c, std::size_t i) {
  switch (f.kind) {
    case FieldKind::objectRef:
    case FieldKind::componentRef: {
      Tracked* t = f.getRef(c, i);
      if (!t) return nullptr;
      if (auto* o = dynamic_cast<GameObject*>(t)) return objectValue(*o);
      return objectValue(static_cast<Component*>(t)->gameObject());
    }
    case FieldKind::materialRef:
      return materialValue(static_cast<Material*>(f.getRef(c, i)));
    default:
      return engine::getElement(f, c, i);
  }
}

json fieldValue(const FieldInfo& f, const Component& c) {
  if (!f.isArray) return elementValue(f, c, 0);
  json out = json::array();
  for (std::size_t i = 0; i < f.size(c); ++i) out.push_back(elementValue(f, c, i));
  return out;
}

json readTarget(const Target& t, engine::Engine& engine) {
  switch (t.kind) {
    case Target::Kind::object:
    case Target::Kind::component:
      return objectValue(*t.object);
    case Target::Kind::member:
      if (!t.field) throw DriverError(t.text + " is a handler: use the call command");
      return t.slot ? elementValue(*t.field, *t.component, *t.slot)
                    : fieldValue(*t.field, *t.component);
    case Target::Kind::gameStatic:
      return readGameStatic(*t.gameStatic);
    case Target::Kind::driverStatic:
      return t.driverStatic->get(engine);
  }
  return nullptr;
}

json tidyNumbers(json value) {
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (isFloatValue(d)) return shortestDecimal(static_cast<float>(d));
    return value;
  }
  if (value.is_structured()) {
    for (auto& item : value) item = tidyNumbers(std::move(item));
  }
  return value;
}

bool sameValue(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    const double scale = std::max({1.0, std::fabs(x), std::fabs(y)});
    return std::fabs(x - y) <= 1e-6 * scale;
  }
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameValue(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, item] : a.items()) {
      const auto it = b.find(key);
      if (it == b.end() || !sameValue(item, *it)) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace mh::app
