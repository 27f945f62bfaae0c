#pragma once
// JSON text from outside the game (scene files, the build list, driver commands), parsed with
// bounds: a value nested deeper than kMaxJsonDepth is refused before any of it is built (the
// JSON library copies and prints values recursively, so a deep value would overflow the
// stack), and a number beyond the range of a double is a parse error, not an exception
// that escapes. Errors quote the text in excerpts only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mh::engine {

/// Arrays and objects inside one another, at most.
inline constexpr std::size_t kMaxJsonDepth = 256;
/// A file read as JSON is at most this long, bytes.
inline constexpr std::uintmax_t kMaxJsonFileSize = 64u << 20;

/// The value `text` holds, or nothing with `error` saying what is wrong and where.
[[nodiscard]] std::optional<nlohmann::json> parseJsonText(std::string_view text,
                                                          std::string& error);

/// The value the regular file `file` holds, or nothing with `error` (which names the file)
/// saying why: missing, a folder or not a regular file, too long, unreadable, not JSON.
[[nodiscard]] std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                                         std::string& error);

}  // namespace mh::engine
