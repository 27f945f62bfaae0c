#pragma once
// The preference store: 32-bit ints and floats under case-sensitive string keys (at most 256
// bytes; a longer key is refused and logged). A key never written reads 0. Reads come from
// memory; a write is read back at once and stored durably before it returns, or, when the
// disk cannot take it now, logged and saved by the engine as soon as it can.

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
