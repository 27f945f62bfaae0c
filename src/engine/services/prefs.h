#pragma once
// The preference store: 32-bit ints and floats under case-sensitive string keys. A key never
// written reads 0. Reads come from memory; every write is stored durably before it returns
// (a failed write is logged and kept in memory for the rest of the run).

#include <string>
#include <string_view>

namespace mh::prefs {

[[nodiscard]] int getInt(std::string_view key);
[[nodiscard]] float getFloat(std::string_view key);
void setInt(std::string_view key, int value);
void setFloat(std::string_view key, float value);

/// An indexed key: the prefix directly followed by the decimal index ("level" + 3 = "level3").
[[nodiscard]] inline std::string indexed(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}

}  // namespace mh::prefs
