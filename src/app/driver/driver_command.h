#pragma once
// One command of the automation driver: its JSON object, with typed access to its fields.
// Every accessor throws DriverError naming the op, the field and what was expected.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/driver/driver_error.h"

namespace mh::app {

class Command {
 public:
  Command(const nlohmann::json& fields, std::string op) : fields_(fields), op_(std::move(op)) {}

  [[nodiscard]] const std::string& op() const noexcept { return op_; }
  [[nodiscard]] bool has(const char* key) const { return fields_.contains(key); }
  /// The field, or nullptr when it is not given.
  [[nodiscard]] const nlohmann::json* find(const char* key) const;
  [[nodiscard]] const nlohmann::json& require(const char* key) const;

  [[nodiscard]] std::string string(const char* key) const;
  [[nodiscard]] bool boolean(const char* key) const;
  /// A finite number in [min, max].
  [[nodiscard]] double number(const char* key, double min, double max) const;
  /// A whole number in [min, max].
  [[nodiscard]] long long integer(const char* key, long long min, long long max) const;

  /// An error about one field: "step: frames: expected ..., found ...".
  [[nodiscard]] DriverError wrong(const char* key, std::string_view expected) const;

 private:
  const nlohmann::json& fields_;
  std::string op_;
};

}  // namespace mh::app
