#include "frontend/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frontend/gl.h"

namespace mh::frontend {

bool writeScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing drawn to write";
    return false;
  }
  const auto row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up, a PNG's top down.
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() +
                    static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
                row,
                flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  if (!stbi_write_png(file.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace mh::frontend
