#pragma once
// A value as tools show it: nothing, a bool, an integer, a number, a string, a list, or a
// map of named values. What tools read of a component and a scene never sets (a read-only
// property, an ad the game loaded) reaches them as a Value; the scene layer and the
// automation driver write it as JSON, so no JSON library shows through the engine's
// public headers.
//
// How a type shows itself is said once, where the type lives, by specialising ValueOf:
//
//   template <>
//   struct ValueOf<Quat> {
//     static Value of(const Quat& q) { return Value::List{q.x, q.y, q.z, q.w}; }
//   };
//
// Core says it for numbers, strings, vectors, colours, handles (the path of the object they
// point at, or nothing), lists and maps by name; the layers above core add their own types.

#include <concepts>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace mh {

class Value {
 public:
  using List = std::vector<Value>;
  /// Named values in the order given; each name once.
  using Map = std::vector<std::pair<std::string, Value>>;
  using Data = std::variant<std::monostate, bool, long long, double, std::string, List, Map>;

  Value() noexcept = default;           // nothing
  Value(std::nullptr_t) noexcept {}     // NOLINT: nothing, read like a null pointer
  Value(bool b) noexcept : data_(b) {}  // NOLINT: values convert as JSON's do
  template <class N>
  requires(std::is_integral_v<N> && !std::is_same_v<N, bool>) Value(N n)
  noexcept : data_(static_cast<long long>(n)) {}  // NOLINT
  template <class N>
  requires std::is_floating_point_v<N> Value(N n)
  noexcept : data_(static_cast<double>(n)) {}           // NOLINT
  Value(const char* s) : data_(std::string(s)) {}       // NOLINT
  Value(std::string s) : data_(std::move(s)) {}         // NOLINT
  Value(std::string_view s) : data_(std::string(s)) {}  // NOLINT
  Value(List items) : data_(std::move(items)) {}        // NOLINT
  Value(Map members) : data_(std::move(members)) {}     // NOLINT

  [[nodiscard]] bool isNull() const noexcept {
    return std::holds_alternative<std::monostate>(data_);
  }
  /// The member of a map with this name, or nullptr (also when this is no map).
  [[nodiscard]] const Value* find(std::string_view name) const noexcept;
  /// What it holds, for writing it out (std::visit).
  [[nodiscard]] const Data& data() const noexcept { return data_; }

  friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

 private:
  Data data_;  // nothing until given a value
};

/// How a T shows itself to tools: a specialisation has `static Value of(const T&)`. A type
/// without one cannot be shown.
template <class T>
struct ValueOf {};

/// Whether T can be shown as a Value.
template <class T>
concept Showable = requires(const T& v) {
  { ValueOf<T>::of(v) } -> std::convertible_to<Value>;
};

/// `v` as tools show it.
template <Showable T>
[[nodiscard]] Value valueOf(const T& v) {
  return ValueOf<T>::of(v);
}

/// The path of the object a handle points at (a component: its object's), or nothing.
[[nodiscard]] Value pathValue(const Tracked* target);

template <class T>
requires std::is_arithmetic_v<T>
struct ValueOf<T> {
  static Value of(T v) noexcept { return Value(v); }
};
template <>
struct ValueOf<std::string> {
  static Value of(const std::string& s) { return Value(s); }
};
template <>
struct ValueOf<Vec2> {
  static Value of(const Vec2& v) { return Value::List{v.x, v.y}; }
};
template <>
struct ValueOf<Vec3> {
  static Value of(const Vec3& v) { return Value::List{v.x, v.y, v.z}; }
};
template <>
struct ValueOf<Color> {
  static Value of(const Color& c) { return Value::List{c.r, c.g, c.b, c.a}; }
};
template <class T>
struct ValueOf<Handle<T>> {
  static Value of(const Handle<T>& h) { return pathValue(h.get()); }
};
template <Showable T>
struct ValueOf<std::vector<T>> {
  static Value of(const std::vector<T>& items) {
    Value::List out;
    for (const T& item : items) out.push_back(valueOf(item));
    return out;
  }
};
template <Showable V, class Less>
struct ValueOf<std::map<std::string, V, Less>> {
  static Value of(const std::map<std::string, V, Less>& members) {
    Value::Map out;
    for (const auto& [name, item] : members) out.emplace_back(name, valueOf(item));
    return out;
  }
};

}  // namespace mh
