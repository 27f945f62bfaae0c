#include "app/driver/driver_command.h"

#include <cmath>

#include "engine/scene/internal/field_json.h"

namespace mh::app {

using nlohmann::json;

namespace {

std::string numberText(double d) {
  if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  return json(d).dump();
}

}  // namespace

const json* Command::find(const char* key) const {
  const auto it = fields_.find(key);
  return it == fields_.end() ? nullptr : &*it;
}

const json& Command::require(const char* key) const {
  const json* v = find(key);
  if (!v) throw DriverError(op_ + ": missing field \"" + key + "\"");
  return *v;
}

DriverError Command::wrong(const char* key, std::string_view expected) const {
  const json* v = find(key);
  return DriverError(op_ + ": " + key + ": expected " + std::string(expected) + ", found " +
                     (v ? engine::describeJson(*v) : std::string("nothing")));
}

std::string Command::string(const char* key) const {
  const json& v = require(key);
  if (!v.is_string()) throw wrong(key, "a string");
  return v.get<std::string>();
}

bool Command::boolean(const char* key) const {
  const json& v = require(key);
  if (!v.is_boolean()) throw wrong(key, "true or false");
  return v.get<bool>();
}

double Command::number(const char* key, double min, double max) const {
  const json& v = require(key);
  const bool ok = v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min &&
                  v.get<double>() <= max;
  if (!ok) {
    throw wrong(key, "a number from " + numberText(min) + " to " + numberText(max));
  }
  return v.get<double>();
}

long long Command::integer(const char* key, long long min, long long max) const {
  const json& v = require(key);
  // Unsigned JSON numbers above the signed range must not wrap round into it.
  const bool ok = (v.is_number_unsigned() &&
                   v.get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
                   max >= 0 && static_cast<long long>(v.get<unsigned long long>()) >= min) ||
                  (v.is_number_integer() && !v.is_number_unsigned() && v.get<long long>() >= min &&
                   v.get<long long>() <= max);
  if (!ok) {
    throw wrong(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return v.get<long long>();
}

}  // namespace mh::app
