#include "app/driver/ref_resolver.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "app/driver/driver_error.h"
#include "app/driver/driver_statics.h"
#include "engine/core/log.h"

namespace mh::app {
namespace {

// A ref is at most this long, bytes: the longest real path of names is well under it.
constexpr std::size_t kMaxRefBytes = 4096;

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

std::string joinNames(const TypeInfo& type) {
  std::string out;
  auto add = [&](const std::string& n) { out += (out.empty() ? "" : ", ") + n; };
  for (const auto& f : type.fields) add(f.name);
  for (const auto& h : type.handlers) add(h.name + "()");
  add("gameObject");
  return out;
}

bool isReference(const FieldInfo& f) {
  return f.kind == FieldKind::objectRef || f.kind == FieldKind::componentRef;
}

/// The element a member target reads: its slot, or the only one of a single field.
std::optional<std::size_t> elementOf(const Target& t) {
  if (t.slot) return t.slot;
  if (t.field && !t.field->isArray) return 0;
  return std::nullopt;
}

/// What a reference field (or slot) points at; throws when the target is no such field.
Tracked* referenced(const Target& t, const char* wanted) {
  if (!t.field || !isReference(*t.field)) {
    throw DriverError(t.text + " names " + (t.field ? "a field of values" : "a handler") +
                      ", not " + wanted);
  }
  const auto i = elementOf(t);
  if (!i) throw DriverError(t.text + " is a list: name one slot, " + t.text + "[N]");
  Tracked* target = t.field->getRef(*t.component, *i);
  if (!target) throw NothingThereNow(t.text + " is an empty reference");
  return target;
}

class Parser {
 public:
  Parser(std::string_view text, const engine::Engine& engine) : s_(text), engine_(engine) {}

  Target parse() {
    Target t = head();
    const bool isStatic =
        t.kind == Target::Kind::gameStatic || t.kind == Target::Kind::driverStatic;
    if (isStatic && pos_ < s_.size()) fail("nothing may follow a static");
    while (pos_ < s_.size()) {
      // Messages about the part before the separator name it as written so far.
      t.text = log::excerpt(s_.substr(0, pos_));
      const char c = s_[pos_++];
      if (c == '.') {
        t = member(t);
      } else if (c == '/') {
        t = child(t);
      } else if (c == ':') {
        t = componentOf(t);
      } else {
        fail(std::string("unexpected '") + c + "' after \"" + t.text + "\"");
      }
    }
    t.text = log::excerpt(s_);
    return t;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    throw DriverError("ref \"" + log::excerpt(s_) + "\": " + message);
  }
  [[noreturn]] void failNow(const std::string& message,
                            ErrorCode code = ErrorCode::noSuchRef) const {
    throw NothingThereNow("ref \"" + log::excerpt(s_) + "\": " + message, code);
  }

  std::string_view name(const char* what) {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
    if (pos_ == start)
      fail(std::string("expected ") + what + " at position " + std::to_string(start));
    return s_.substr(start, pos_ - start);
  }

  std::size_t number(const char* what) {
    const char* begin = s_.data() + pos_;
    const char* end = s_.data() + s_.size();
    std::size_t n = 0;
    const auto [stop, ec] = std::from_chars(begin, end, n);
    if (ec != std::errc() || stop == begin) fail(std::string("expected ") + what);
    pos_ += static_cast<std::size_t>(stop - begin);
    return n;
  }

  const TypeInfo& typeNamed(std::string_view n) const {
    const TypeInfo* type = Registry::get().find(n);
    if (!type) fail("unknown component class \"" + log::excerpt(n) + "\"");
    return *type;
  }

  std::vector<Component*> activeInstances(const TypeInfo& type) const {
    std::vector<Component*> out;
    engine_.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (const auto& c : o.components())
        if (c->typeInfo() == &type) out.push_back(c.get());
    });
    return out;
  }

  Target head() {
    if (s_.starts_with("tag:")) return tagged();
    const std::string_view typeName = name("a component class, tag:T@N or a static");
    const TypeInfo* type = Registry::get().find(typeName);
    if (pos_ < s_.size() && s_[pos_] == '@') {
      ++pos_;
      const std::size_t n = number("an instance number after '@'");
      const TypeInfo& t = typeNamed(typeName);
      const auto all = activeInstances(t);
      if (n >= all.size()) {
        failNow("there " + std::string(all.size() == 1 ? "is " : "are ") +
                std::to_string(all.size()) + " " + t.name + " on objects active in the hierarchy");
      }
      return componentTarget(*all[n], t);
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      if (auto st = staticTarget(typeName, type)) return *st;
    }
    if (!type && isDriverStaticType(typeName)) {
      fail(std::string(typeName) + " has these statics: " + driverStaticNames(typeName));
    }
    const TypeInfo& t = typeNamed(typeName);
    if (t.instance) {
      if (Component* live = t.instance()) return componentTarget(*live, t);
    }
    const auto all = activeInstances(t);
    if (all.empty()) failNow("no " + t.name + " is on an object active in the hierarchy");
    if (all.size() > 1) {
      failNow(std::to_string(all.size()) + " " + t.name +
                  " are on objects active in the hierarchy: say which with " + t.name + "@N",
              ErrorCode::ambiguousRef);
    }
    return componentTarget(*all.front(), t);
  }

  std::optional<Target> staticTarget(std::string_view typeName, const TypeInfo* type) {
    const std::size_t save = pos_;
    ++pos_;
    std::size_t end = pos_;
    while (end < s_.size() && isNameChar(s_[end])) ++end;
    const std::string_view memberName = s_.substr(pos_, end - pos_);
    Target t;
    if (const DriverStatic* ds = findDriverStatic(typeName, memberName)) {
      t.kind = Target::Kind::driverStatic;
      t.driverStatic = ds;
    } else if (const StaticInfo* gs = type ? type->staticField(memberName) : nullptr) {
      t.kind = Target::Kind::gameStatic;
      t.type = type;
      t.gameStatic = gs;
    } else {
      pos_ = save;
      return std::nullopt;
    }
    pos_ = end;
    return t;
  }

  Target tagged() {
    pos_ = 4;
    const std::size_t at = s_.find('@', pos_);
    if (at == std::string_view::npos || at == pos_) fail("expected tag:T@N");
    const std::string tag(s_.substr(pos_, at - pos_));
    const std::string tagText = log::excerpt(tag);
    pos_ = at + 1;
    const std::size_t n = number("an object number after '@'");
    std::vector<GameObject*> found;
    engine_.forEachObject([&](GameObject& o) {
      if (o.activeInHierarchy() && o.compareTag(tag)) found.push_back(&o);
    });
    if (n >= found.size()) {
      failNow("there " + std::string(found.size() == 1 ? "is " : "are ") +
              std::to_string(found.size()) + " object(s) active in the hierarchy tagged \"" +
              tagText + "\"");
    }
    return objectTarget(*found[n]);
  }

  static Target objectTarget(GameObject& o) {
    Target t;
    t.kind = Target::Kind::object;
    t.object = &o;
    return t;
  }

  static Target componentTarget(Component& c, const TypeInfo& type) {
    Target t;
    t.kind = Target::Kind::component;
    t.component = &c;
    t.object = &c.gameObject();
    t.type = &type;
    return t;
  }

  /// The component a '.' goes on from.
  Component& componentBefore(const Target& t) const {
    if (t.kind == Target::Kind::component) return *t.component;
    if (t.kind == Target::Kind::member && t.field && t.field->kind == FieldKind::componentRef) {
      return *static_cast<Component*>(referenced(t, "a component"));
    }
    const bool isObject =
        t.kind == Target::Kind::object ||
        (t.kind == Target::Kind::member && t.field && t.field->kind == FieldKind::objectRef);
    if (isObject) {
      fail("\"" + t.text + "\" names an object: use " + t.text +
           ":Type.field for a component on it");
    }
    fail("\"" + t.text + "\" has no members");
  }

  Target member(const Target& t) {
    Component& c = componentBefore(t);
    const TypeInfo* type = c.typeInfo();
    if (!type) fail("the component before '.' is not registered");
    const std::string m(name("a field or handler name after '.'"));
    const std::string mText = log::excerpt(m);
    if (m == "gameObject") return objectTarget(c.gameObject());
    Target out = componentTarget(c, *type);
    out.kind = Target::Kind::member;
    out.field = type->field(m);
    out.handler = type->handler(m);
    if (!out.field && !out.handler) {
      fail(type->name + " has no field or handler \"" + mText + "\" (it has: " + joinNames(*type) +
           ")");
    }
    if (pos_ < s_.size() && s_[pos_] == '[') {
      ++pos_;
      if (!out.field || !out.field->isArray) fail(type->name + "." + m + " is not a list of slots");
      const std::size_t slot = number("a slot number after '['");
      if (pos_ >= s_.size() || s_[pos_] != ']') fail("expected ']' after the slot");
      ++pos_;
      const std::size_t size = out.field->size(c);
      if (slot >= size) {
        failNow("slot " + std::to_string(slot) + " is outside " + type->name + "." + m +
                ", which has " + std::to_string(size) + " slot" + (size == 1 ? "" : "s"));
      }
      out.slot = slot;
    }
    return out;
  }

  Target child(const Target& t) {
    GameObject& parent = objectOf(t);
    const std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != '/' && s_[pos_] != ':') ++pos_;
    const std::string_view seg = s_.substr(start, pos_ - start);
    if (seg.empty()) fail("expected a child's index or name after '/'");
    std::size_t index = 0;
    const auto [stop, ec] = std::from_chars(seg.data(), seg.data() + seg.size(), index);
    if (ec == std::errc() && stop == seg.data() + seg.size()) {
      if (index >= static_cast<std::size_t>(parent.childCount())) {
        failNow("child " + std::to_string(index) + " is outside " + parent.path() + ", which has " +
                std::to_string(parent.childCount()) + " children");
      }
      return objectTarget(parent.child(static_cast<int>(index)));
    }
    GameObject* found = parent.findChild(seg);
    if (!found) failNow(parent.path() + " has no child named \"" + log::excerpt(seg) + "\"");
    return objectTarget(*found);
  }

  Target componentOf(const Target& t) {
    GameObject& o = objectOf(t);
    const TypeInfo& type = typeNamed(name("a component class after ':'"));
    Component* c = componentOn(o, type);
    if (!c) failNow("object " + o.path() + " has no " + type.name);
    return componentTarget(*c, type);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  const engine::Engine& engine_;
};

}  // namespace

Target resolveRef(std::string_view ref, const engine::Engine& engine) {
  if (ref.empty()) throw DriverError("empty ref");
  if (ref.size() > kMaxRefBytes) {
    throw DriverError("ref \"" + log::excerpt(ref) + "\": longer than the " +
                      std::to_string(kMaxRefBytes) + " bytes a ref may have");
  }
  return Parser(ref, engine).parse();
}

GameObject& objectOf(const Target& t) {
  switch (t.kind) {
    case Target::Kind::object:
    case Target::Kind::component:
      return *t.object;
    case Target::Kind::member: {
      Tracked* target = referenced(t, "an object");
      if (auto* o = dynamic_cast<GameObject*>(target)) return *o;
      return static_cast<Component*>(target)->gameObject();
    }
    case Target::Kind::gameStatic:
    case Target::Kind::driverStatic:
      break;
  }
  throw DriverError(t.text + " names a static, not an object");
}

GameObject* findByPath(std::string_view path, const engine::Engine& engine) {
  GameObject* found = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (!found && o.path() == path) found = &o;
  });
  return found;
}

Component* componentOn(const GameObject& object, const TypeInfo& type) noexcept {
  for (const auto& c : object.components())
    if (c->typeInfo() == &type) return c.get();
  return nullptr;
}

}  // namespace mh::app
