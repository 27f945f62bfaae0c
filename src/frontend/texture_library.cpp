#include "frontend/texture_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace mh::frontend {
namespace {

constexpr int kSize = 256;  // texels a side

float lattice(int x, int y, int period, int seed) noexcept {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth noise in [0, 1] that repeats every `period` lattice cells.
float tiledNoise(float x, float y, int period, int seed) noexcept {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float u = x - fx, v = y - fy;
  u = u * u * (3 - 2 * u);
  v = v * v * (3 - 2 * v);
  const float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
  const float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

// Octaves of noise over the texture, each twice as fine; [0, 1].
float fbm(int px, int py, int baseCells, int octaves, int seed) noexcept {
  float sum = 0, weight = 0, amplitude = 1;
  int cells = baseCells;
  for (int o = 0; o < octaves; ++o) {
    const float scale = static_cast<float>(cells) / kSize;
    sum += amplitude * tiledNoise(static_cast<float>(px) * scale, static_cast<float>(py) * scale,
                                  cells, seed + o);
    weight += amplitude;
    amplitude *= 0.5f;
    cells *= 2;
  }
  return sum / weight;
}

using Texel = std::function<float(int x, int y)>;  // brightness, 0..1

std::uint8_t byte(float v) noexcept {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A grey texture of `texel`.
GLuint upload(const Texel& texel) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize * kSize * 4));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const std::uint8_t b = byte(texel(x, y));
      const std::size_t at =
          (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
      pixels[at] = pixels[at + 1] = pixels[at + 2] = b;
      pixels[at + 3] = 255;
    }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The nearest mip level alone: half the texel reads of blending two, and no visible seam
  // on textures this soft.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

// Each pattern centred on 0.5, so that twice it averages 1.
const std::map<std::string, Texel, std::less<>>& patterns() {
  static const std::map<std::string, Texel, std::less<>> kPatterns = {
      {"clouds", [](int x, int y) { return fbm(x, y, 4, 5, 11); }},
      {"grass",
       [](int x, int y) {
         const float blades = lattice(x, y, kSize, 21);
         return 0.35f + 0.25f * fbm(x, y, 8, 4, 22) + 0.3f * blades * blades;
       }},
      {"mud",
       [](int x, int y) {
         // Churned earth, with a few wet gleams where it stands highest.
         const float n = fbm(x, y, 6, 4, 31);
         return 0.33f + 0.3f * n + 0.12f * std::max(0.0f, n - 0.6f) * 5.0f;
       }},
      {"road",
       [](int x, int y) {
         const float grit = lattice(x, y, kSize, 41);
         return 0.38f + 0.2f * fbm(x, y, 8, 3, 42) + 0.18f * grit * grit * grit;
       }},
      {"water",
       [](int x, int y) {
         const float n = fbm(x, y, 4, 4, 51);
         return 0.4f + 0.2f * std::sin(n * 12.0f);
       }},
      {"grid",
       [](int x, int y) {
         const bool line = x % 32 < 2 || y % 32 < 2;
         return line ? 0.25f : 0.53f;
       }},
      {"wood",
       [](int x, int y) {
         const float ring = fbm(x, y / 8, 4, 3, 61) * 10;
         return 0.38f + 0.22f * (ring - std::floor(ring));
       }},
      {"metal", [](int x, int y) { return 0.45f + 0.1f * fbm(x / 16, y, 16, 2, 71); }},
  };
  return kPatterns;
}

}  // namespace

TextureLibrary::TextureLibrary() {
  plain_ = upload([](int, int) { return 0.5f; });
  for (const auto& [name, texel] : patterns()) textures_.emplace(name, upload(texel));
  // Billows of a few octaves, sharpened so that clear sky shows between them.
  const auto billows = [](int x, int y) {
    const float n = fbm(x, y, 4, 6, 81);
    return std::clamp((n - 0.3f) * 1.6f, 0.0f, 1.0f);
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      thickness_.push_back(billows(x, y));
      towardsLight_.push_back(billows(x + 5, y + 3));
    }
  glGenTextures(1, &skyClouds_);
  glBindTexture(GL_TEXTURE_2D, skyClouds_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // No mip levels: the sky reads the clouds at the corners of its grid, where a texel spans
  // about a cell, and the clouds fade out towards the horizon, where texels grow small.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void TextureLibrary::colourClouds(const CloudLook& look) {
  if (look == cloudLook_) return;
  cloudLook_ = look;
  // Cover starts at a thickness of 1 - cover and is whole 0.1 + 0.4 cover further on; the
  // thick cores are greyer.
  const float start = 1.0f - look.cover, ramp = 1.0f / (0.1f + 0.4f * look.cover);
  std::vector<std::uint8_t> texels(thickness_.size() * 4);
  for (std::size_t k = 0; k < thickness_.size(); ++k) {
    const float t = thickness_[k];
    const float hides = std::clamp((t - start) * ramp, 0.0f, 1.0f);
    const float core = std::clamp((t + look.cover * 0.25f - 0.75f) * 4.0f, 0.0f, 1.0f);
    const Vec3 colour =
        (look.lit + (look.shade - look.lit) * core) * (1.0f + (t - towardsLight_[k]) * 1.5f);
    texels[k * 4] = byte(colour.x * 0.5f);
    texels[k * 4 + 1] = byte(colour.y * 0.5f);
    texels[k * 4 + 2] = byte(colour.z * 0.5f);
    texels[k * 4 + 3] = byte(hides);
  }
  glBindTexture(GL_TEXTURE_2D, skyClouds_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
}

TextureLibrary::~TextureLibrary() {
  for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
  glDeleteTextures(1, &plain_);
  glDeleteTextures(1, &skyClouds_);
}

GLuint TextureLibrary::get(std::string_view name) const noexcept {
  auto it = textures_.find(name);
  return it == textures_.end() ? plain_ : it->second;
}

bool TextureLibrary::has(std::string_view name) const noexcept { return textures_.contains(name); }

}  // namespace mh::frontend
