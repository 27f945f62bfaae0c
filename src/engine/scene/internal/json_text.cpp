#include "engine/scene/internal/json_text.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"

namespace mh::engine {
namespace {

/// The offset of the bracket that opens level kMaxJsonDepth + 1, if any. Brackets inside
/// strings do not count; for text that is not JSON at all the parser says what is wrong.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
  if (const auto at = tooDeepAt(text)) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) +
            " levels of arrays and objects (at byte " + std::to_string(*at) + ")";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    error = "not valid JSON: " + log::excerpt(e.what());
  } catch (const nlohmann::json::out_of_range& e) {
    // The one the parser raises is a number too large for a double (1e999).
    error = "a number beyond the range of numbers (about 1.8e308): " + log::excerpt(e.what());
  } catch (const nlohmann::json::exception& e) {
    error = "not valid JSON: " + log::excerpt(e.what());
  }
  return std::nullopt;
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string& error) {
  const std::string name = file.string();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = name + ": no such file";
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    error = name + ": is a folder, not a file";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = name + ": is not a regular file";
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxJsonFileSize) {
    error = name + ": " +
            (ec ? "its size cannot be read"
                : "is " + std::to_string(size) + " bytes, more than the " +
                      std::to_string(kMaxJsonFileSize) + " a file may have");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    error = name + ": cannot be read";
    return std::nullopt;
  }
  auto doc = parseJsonText(text, error);
  if (!doc) error = name + ": " + error;
  return doc;
}

}  // namespace mh::engine
