// The automation driver's commands on fields, statics, handlers and objects.
#include <cfloat>
#include <climits>
#include <cmath>

#include "app/driver/automation_driver.h"
#include "app/driver/driver_command.h"
#include "app/driver/driver_statics.h"
#include "app/driver/ref_resolver.h"
#include "app/driver/value_reader.h"
#include "engine/core/internal/guard.h"
#include "engine/scene/internal/field_json.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace mh::app {
namespace {

using nlohmann::json;

/// Unsigned JSON numbers beyond the signed range would wrap round when read as ints, and a
/// number beyond float range would be stored as infinity: no field or static holds either.
void rejectHugeNumbers(const std::string& ref, const json& v) {
  if (v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX) {
    throw DriverError("set: " + ref + ": " + engine::describeJson(v) + " is too large a number");
  }
  if (v.is_number_float() && !(std::fabs(v.get<double>()) <= FLT_MAX)) {
    throw DriverError("set: " + ref + ": " + engine::describeJson(v) +
                      " is beyond the range of a float (about 3.4e38)");
  }
  if (v.is_structured())
    for (const auto& item : v) rejectHugeNumbers(ref, item);
}

/// How set finds the objects and materials a reference field is given: a ref of the driver
/// ("tag:Marker@0") or the object's path as get answers it; a material by its name.
engine::RefResolver setResolver(engine::Engine& engine) {
  engine::RefResolver r;
  r.object = [&engine](const std::string& ref, std::string& error) -> GameObject* {
    try {
      return &objectOf(resolveRef(ref, engine));
    } catch (const DriverError& e) {
      if (GameObject* o = findByPath(ref, engine)) return o;
      error = e.message();
      return nullptr;
    }
  };
  r.material = [&engine](const std::string& name, std::string& error) -> Material* {
    Material* found = nullptr;
    auto consider = [&](Material* m) {
      if (!found && m && m->name() == name) found = m;
    };
    consider(engine.app().sky.get());
    engine.forEachObject([&](GameObject& o) {
      for (const auto& comp : o.components()) {
        const TypeInfo* type = comp->typeInfo();
        if (!type) continue;
        for (const auto& f : type->fields) {
          if (f.kind != FieldKind::materialRef) continue;
          for (std::size_t i = 0; i < f.size(*comp); ++i)
            consider(static_cast<Material*>(f.getRef(*comp, i)));
        }
      }
    });
    if (!found) error = "no material named \"" + name + "\" is in use in the scene";
    return found;
  };
  return r;
}

json handlerResult(const HandlerResult& r) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          return nullptr;
        else
          return v;
      },
      r);
}

/// The slider of the object `t` names as get answers it: an object, a component (its
/// object) or a single reference (the object it points at); nullptr when it names none.
Slider* sliderOf(const Target& t) {
  if (t.kind == Target::Kind::object || t.kind == Target::Kind::component) {
    return t.object->getComponent<Slider>();
  }
  const bool singleReference =
      t.kind == Target::Kind::member && t.field &&
      (t.field->kind == FieldKind::objectRef || t.field->kind == FieldKind::componentRef) &&
      (t.slot || !t.field->isArray);
  if (!singleReference) return nullptr;
  const std::size_t i = t.slot ? *t.slot : 0;
  Tracked* target = t.field->getRef(*t.component, i);
  if (auto* o = dynamic_cast<GameObject*>(target)) return o->getComponent<Slider>();
  if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject().getComponent<Slider>();
  return nullptr;
}

/// Sets a field as the set command asks, keeping the component's own checks: a value they
/// refuse (a mass of 0, an infinite top speed) is put back and answered as a bad field.
void setChecked(const Target& t, const json& value, const engine::RefResolver& refs) {
  Component& c = *t.component;
  const FieldInfo& f = *t.field;
  const bool soundBefore = !t.type->validate || t.type->validate(c).empty();
  const json old = t.slot ? engine::getElement(f, c, *t.slot) : engine::getField(f, c);
  std::string error =
      t.slot ? engine::setElement(f, c, *t.slot, value, refs) : engine::setField(f, c, value, refs);
  if (error.empty() && soundBefore && t.type->validate) {
    error = t.type->validate(c);
    if (!error.empty()) {
      (void)(t.slot ? engine::setElement(f, c, *t.slot, old, refs)
                    : engine::setField(f, c, old, refs));
    }
  }
  if (!error.empty()) throw DriverError("set: " + t.text + ": " + error);
}

}  // namespace

AutomationDriver::Reply AutomationDriver::get(const Command& c) {
  return {{"value", readTarget(resolveRef(c.string("ref"), engine_), engine_)}};
}

AutomationDriver::Reply AutomationDriver::set(const Command& c) {
  const Target t = resolveRef(c.string("ref"), engine_);
  const json& value = c.require("value");
  rejectHugeNumbers(t.text, value);
  // A slider is set as a drag sets it, so that its bindings hear of the change. A number is
  // never a reference, so a reference field that points at a slider's object means the slider.
  const bool onObject = t.kind == Target::Kind::object || t.kind == Target::Kind::component;
  Slider* slider = onObject || value.is_number() ? sliderOf(t) : nullptr;
  if (t.kind == Target::Kind::member && t.field && t.field->name == "value") {
    slider = dynamic_cast<Slider*>(t.component);
  }
  if (slider) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
      throw c.wrong("value", "a number for the slider");
    }
    slider->setValue(value.get<float>());
    return json::object();
  }
  switch (t.kind) {
    case Target::Kind::driverStatic:
      if (!t.driverStatic->set) throw DriverError("set: " + t.text + " is read only");
      t.driverStatic->set(engine_, value);
      return json::object();
    case Target::Kind::gameStatic:
      writeGameStatic(*t.gameStatic, value);
      return json::object();
    case Target::Kind::member: {
      if (!t.field) throw DriverError("set: " + t.text + " is a handler: use the call command");
      setChecked(t, value, setResolver(engine_));
      return json::object();
    }
    case Target::Kind::object:
    case Target::Kind::component:
      break;
  }
  throw DriverError("set: " + t.text +
                    " names an object without a slider: set takes a field, a static or a slider");
}

AutomationDriver::Reply AutomationDriver::call(const Command& c) {
  const Target t = resolveRef(c.string("ref"), engine_);
  if (t.kind != Target::Kind::member || !t.handler) {
    throw DriverError("call: " + t.text + " is not a handler (Type.Method)");
  }
  const HandlerInfo& h = *t.handler;
  HandlerArg arg;
  if (c.has("arg")) {
    switch (h.arg) {
      case HandlerInfo::Arg::none:
        throw DriverError("call: " + t.text + " takes no argument");
      case HandlerInfo::Arg::integer:
        arg = static_cast<int>(c.integer("arg", INT_MIN, INT_MAX));
        break;
      case HandlerInfo::Arg::string:
        arg = c.string("arg");
        break;
    }
  }
  // The handler runs inside the engine's fault boundary, which logs a fault as it logs any
  // fault of scene data; the reply names it too.
  HandlerResult result;
  std::string fault;
  Component& component = *t.component;
  const bool ran = engine::guarded(&component, h.name, [&] {
    try {
      result = h.call(component, arg);
    } catch (const std::exception& e) {
      fault = e.what();
      throw;
    }
  });
  if (!ran) {
    throw DriverError("call: " + t.text + " faulted: " + (fault.empty() ? "unknown fault" : fault),
                      ErrorCode::fault);
  }
  if (!h.hasResult) return json::object();
  return {{"value", handlerResult(result)}};
}

AutomationDriver::Reply AutomationDriver::click(const Command& c) {
  const Target t = resolveRef(c.string("ref"), engine_);
  Button* button = t.kind == Target::Kind::component ? dynamic_cast<Button*>(t.component) : nullptr;
  if (!button) {
    GameObject& o = objectOf(t);
    button = o.getComponent<Button>();
    if (!button) throw DriverError("click: object " + o.path() + " has no Button");
  }
  const GameObject& o = button->gameObject();
  if (!o.activeInHierarchy()) {
    throw GameFailed("click: the button " + o.path() + " is not active in the hierarchy");
  }
  if (!button->enabled()) throw GameFailed("click: the button " + o.path() + " is disabled");
  if (!button->interactable) {
    throw GameFailed("click: the button " + o.path() + " is not interactable");
  }
  button->click();
  return json::object();
}

AutomationDriver::Reply AutomationDriver::activate(const Command& c) {
  const Target t = resolveRef(c.string("ref"), engine_);
  if (t.kind == Target::Kind::component) {
    throw DriverError("activate: " + t.text + " names a component: use " + t.text +
                      ".gameObject for its object");
  }
  GameObject& o = objectOf(t);
  o.setActive(c.boolean("value"));
  return json::object();
}

}  // namespace mh::app
