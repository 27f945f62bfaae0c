#include "engine/scene/internal/field_json.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace mh::engine {
namespace {

using nlohmann::json;

bool readFloats(const json& v, float* out, std::size_t min, std::size_t max) {
  if (!v.is_array() || v.size() < min || v.size() > max) return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!readFloat(v[i], out[i])) return false;
  return true;
}

/// An integer in the range of int; unsigned JSON numbers are compared as such, so that
/// 18446744073709551615 does not wrap round to -1.
bool readInt(const json& v, int& out) {
  if (v.is_number_unsigned()) {
    if (v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) return false;
  } else if (!v.is_number_integer() || v.get<long long>() < INT_MIN ||
             v.get<long long>() > INT_MAX) {
    return false;
  }
  out = static_cast<int>(v.get<long long>());
  return true;
}

std::string expected(const char* what, const json& got) {
  return std::string("expected ") + what + ", found " + describeJson(got);
}

}  // namespace

json jsonOf(const Value& value) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, Value::List>) {
          json out = json::array();
          for (const Value& item : v) out.push_back(jsonOf(item));
          return out;
        } else if constexpr (std::is_same_v<V, Value::Map>) {
          json out = json::object();
          for (const auto& [name, item] : v) out[name] = jsonOf(item);
          return out;
        } else {
          return v;
        }
      },
      value.data());
}

namespace {

/// Appends `value` as JSON to `out` until `out` reaches `budget` bytes. Every level writes a
/// bracket first, so the recursion ends within `budget` levels however deep the value is.
void describeInto(const json& value, std::string& out, std::size_t budget) {
  if (out.size() >= budget) return;
  if (value.is_array() || value.is_object()) {
    const bool array = value.is_array();
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() < budget; ++it) {
      if (!first) out += ',';
      first = false;
      if (!array) {
        describeInto(json(it.key()), out, budget);
        out += ':';
      }
      describeInto(*it, out, budget);
    }
    out += array ? ']' : '}';
    return;
  }
  // A string is cut before it is written out, so that a long one is not copied whole.
  const json shown =
      value.is_string() ? json(value.get_ref<const std::string&>().substr(0, budget)) : value;
  std::string text = shown.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > budget) text.resize(budget);
  out += text;
}

}  // namespace

std::string describeJson(const json& value) {
  constexpr std::size_t kShown = 60;  // bytes of the value a message shows
  std::string s;
  describeInto(value, s, kShown);
  if (s.size() > kShown) s = s.substr(0, kShown - 3) + "...";
  return s;
}

bool readFloat(const json& v, float& out) {
  // Finite and within float range: 1e308 is a double but no float.
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

const char* kindName(FieldKind kind) noexcept {
  switch (kind) {
    case FieldKind::integer:
      return "an integer";
    case FieldKind::floating:
      return "a number";
    case FieldKind::boolean:
      return "true or false";
    case FieldKind::string:
      return "a string";
    case FieldKind::vec2:
      return "a list of 2 numbers";
    case FieldKind::vec3:
      return "a list of 3 numbers";
    case FieldKind::color:
      return "a colour [r, g, b] or [r, g, b, a]";
    case FieldKind::objectRef:
      return "a reference to an object (\"#id\" or a path), or null";
    case FieldKind::componentRef:
      return "a reference to an object with the component, or null";
    case FieldKind::materialRef:
      return "the name of a material of the scene, or null";
    case FieldKind::binding:
      return "a binding {target, component, handler, arg}";
    case FieldKind::readOnly:
      return "a value the game fills while it runs";
  }
  return "a value";
}

bool readVec3(const json& v, Vec3& out) {
  float f[3];
  if (!readFloats(v, f, 3, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

std::string setElement(const FieldInfo& f, Component& c, std::size_t i, const json& v,
                       const RefResolver& refs) {
  switch (f.kind) {
    case FieldKind::integer: {
      int x = 0;
      if (!readInt(v, x)) return expected("a 32-bit integer", v);
      *static_cast<int*>(f.write(c, i)) = x;
      return "";
    }
    case FieldKind::floating: {
      // A double beyond float range becomes infinity, which the component's own check
      // refuses where the field must be finite.
      if (!v.is_number() || !std::isfinite(v.get<double>())) return expected("a number", v);
      const double d = v.get<double>();
      *static_cast<float*>(f.write(c, i)) = std::fabs(d) <= FLT_MAX ? static_cast<float>(d)
                                            : d > 0                 ? INFINITY
                                                                    : -INFINITY;
      return "";
    }
    case FieldKind::boolean:
      if (!v.is_boolean()) return expected("true or false", v);
      *static_cast<bool*>(f.write(c, i)) = v.get<bool>();
      return "";
    case FieldKind::string:
      if (!v.is_string()) return expected("a string", v);
      *static_cast<std::string*>(f.write(c, i)) = v.get<std::string>();
      return "";
    case FieldKind::vec2: {
      float x[2];
      if (!readFloats(v, x, 2, 2)) return expected(kindName(f.kind), v);
      *static_cast<Vec2*>(f.write(c, i)) = {x[0], x[1]};
      return "";
    }
    case FieldKind::vec3: {
      Vec3 out;
      if (!readVec3(v, out)) return expected(kindName(f.kind), v);
      *static_cast<Vec3*>(f.write(c, i)) = out;
      return "";
    }
    case FieldKind::color: {
      float x[4] = {1, 1, 1, 1};
      if (!readFloats(v, x, 3, 4)) return expected(kindName(f.kind), v);
      *static_cast<Color*>(f.write(c, i)) = {x[0], x[1], x[2], x[3]};
      return "";
    }
    case FieldKind::objectRef:
    case FieldKind::componentRef: {
      if (v.is_null()) {
        f.setRef(c, i, nullptr);
        return "";
      }
      if (!v.is_string()) return expected(kindName(f.kind), v);
      std::string error;
      GameObject* o = refs.object(v.get<std::string>(), error);
      if (!o) return error;
      Tracked* target = o;
      if (f.kind == FieldKind::componentRef) {
        Component* comp = f.findOn(*o);
        if (!comp)
          return "object " + o->path() + " has no " + componentTypeName(f.refType) + " component";
        target = comp;
      }
      if (!f.setRef(c, i, target)) return "the object is of the wrong type";
      return "";
    }
    case FieldKind::materialRef: {
      if (v.is_null()) {
        f.setRef(c, i, nullptr);
        return "";
      }
      if (!v.is_string()) return expected(kindName(f.kind), v);
      std::string error;
      Material* m = refs.material(v.get<std::string>(), error);
      if (!m) return error;
      f.setRef(c, i, m);
      return "";
    }
    case FieldKind::binding: {
      if (!v.is_object() || !v.contains("target") || !v.contains("component") ||
          !v.contains("handler") || !v["component"].is_string() || !v["handler"].is_string())
        return expected(kindName(f.kind), v);
      for (const auto& [key, _] : v.items())
        if (key != "target" && key != "component" && key != "handler" && key != "arg")
          return "unknown key " + describeJson(key) + " in a binding";
      Binding b;
      b.component = v["component"].get<std::string>();
      b.handler = v["handler"].get<std::string>();
      const TypeInfo* type = Registry::get().find(b.component);
      if (!type) return "binding: unknown component type " + describeJson(b.component);
      const HandlerInfo* h = type->handler(b.handler);
      if (!h) return "binding: " + b.component + " has no handler " + describeJson(b.handler);
      if (v.contains("arg")) {
        const json& a = v["arg"];
        int x = 0;
        if (h->arg == HandlerInfo::Arg::integer && readInt(a, x))
          b.arg = x;
        else if (h->arg == HandlerInfo::Arg::string && a.is_string())
          b.arg = a.get<std::string>();
        else
          return "binding: " + b.component + "." + b.handler +
                 (h->arg == HandlerInfo::Arg::none      ? " takes no argument"
                  : h->arg == HandlerInfo::Arg::integer ? " takes an integer argument"
                                                        : " takes a string argument");
      }
      if (!v["target"].is_string())
        return expected("a reference to the target object", v["target"]);
      std::string error;
      GameObject* o = refs.object(v["target"].get<std::string>(), error);
      if (!o) return "binding target: " + error;
      bool has = false;
      for (const auto& comp : o->components()) has = has || comp->typeInfo() == type;
      if (!has) return "binding target " + o->path() + " has no " + b.component;
      b.target = o;
      *static_cast<Binding*>(f.write(c, i)) = std::move(b);
      return "";
    }
    case FieldKind::readOnly:
      return "holds what the game fills while it runs; it cannot be set";
  }
  return "unsupported field";
}

std::string setField(const FieldInfo& f, Component& c, const json& value, const RefResolver& refs) {
  if (!f.isArray) return setElement(f, c, 0, value, refs);
  if (!value.is_array())
    return std::string("expected a list of ") + kindName(f.kind) + ", found " + describeJson(value);
  if (value.size() < f.minSlots) {
    return "expected at least " + std::to_string(f.minSlots) + " entries, found " +
           std::to_string(value.size());
  }
  // A bad entry puts the old entries back, so that a rejected value changes nothing.
  const std::size_t oldSize = f.size(c);
  std::vector<json> old;
  for (std::size_t i = 0; i < oldSize; ++i) old.push_back(getElement(f, c, i));
  f.resize(c, value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    std::string e = setElement(f, c, i, value[i], refs);
    if (!e.empty()) {
      f.resize(c, oldSize);
      for (std::size_t k = 0; k < oldSize; ++k) (void)setElement(f, c, k, old[k], refs);
      return "entry " + std::to_string(i) + ": " + e;
    }
  }
  return "";
}

json getElement(const FieldInfo& f, const Component& c, std::size_t i) {
  switch (f.kind) {
    case FieldKind::integer:
      return *static_cast<const int*>(f.read(c, i));
    case FieldKind::floating:
      return *static_cast<const float*>(f.read(c, i));
    case FieldKind::boolean:
      return *static_cast<const bool*>(f.read(c, i));
    case FieldKind::string:
      return *static_cast<const std::string*>(f.read(c, i));
    case FieldKind::vec2: {
      const Vec2 v = *static_cast<const Vec2*>(f.read(c, i));
      return json::array({v.x, v.y});
    }
    case FieldKind::vec3: {
      const Vec3 v = *static_cast<const Vec3*>(f.read(c, i));
      return json::array({v.x, v.y, v.z});
    }
    case FieldKind::color: {
      const Color v = *static_cast<const Color*>(f.read(c, i));
      return json::array({v.r, v.g, v.b, v.a});
    }
    case FieldKind::objectRef:
    case FieldKind::componentRef: {
      Tracked* t = f.getRef(c, i);
      if (!t) return nullptr;
      if (auto* o = dynamic_cast<GameObject*>(t)) return o->path();
      return static_cast<Component*>(t)->gameObject().path();
    }
    case FieldKind::materialRef: {
      Tracked* t = f.getRef(c, i);
      return t ? json(static_cast<Material*>(t)->name()) : json(nullptr);
    }
    case FieldKind::binding: {
      const Binding& b = *static_cast<const Binding*>(f.read(c, i));
      json out = {{"target", b.target ? json(b.target->path()) : json(nullptr)},
                  {"component", b.component},
                  {"handler", b.handler}};
      if (const int* a = std::get_if<int>(&b.arg)) out["arg"] = *a;
      if (const std::string* a = std::get_if<std::string>(&b.arg)) out["arg"] = *a;
      return out;
    }
    case FieldKind::readOnly:
      return jsonOf(f.show(c, i));
  }
  return nullptr;
}

json getField(const FieldInfo& f, const Component& c) {
  if (!f.isArray) return getElement(f, c, 0);
  json out = json::array();
  for (std::size_t i = 0; i < f.size(c); ++i) out.push_back(getElement(f, c, i));
  return out;
}

}  // namespace mh::engine
