#pragma once
// Writing what was drawn as a PNG file.

#include <filesystem>
#include <string>

namespace mh::frontend {

/// Reads the back buffer of the current GL context (`width` x `height` px, as drawn) and
/// writes it to `file` as an RGB PNG, top row first; false, with `error`, when it cannot.
bool writeScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace mh::frontend
