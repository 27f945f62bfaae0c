#include "frontend/audio/clip_bank.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/clip_catalog.h"
#include "engine/core/log.h"
#include "frontend/audio/audio_format.h"

namespace mh::frontend {
namespace {

constexpr double kOneShotFade = 0.005;  // s: every one-shot ends in at least this fade

Clip synthesise(const audio::ClipInfo& info, const synth::ClipRecipe& recipe) {
  synth::ClipBuffer buffer(framesIn(info.length), recipe.loops);
  recipe.make(buffer);
  if (!recipe.loops) buffer.fadeOut(kOneShotFade);
  buffer.normalise(recipe.peak);
  return {std::string(info.name), buffer.release(), recipe.playback};
}

}  // namespace

ClipBank::ClipBank() {
  synthesiseAll([](std::string_view) { return true; });
}

ClipBank::ClipBank(std::span<const std::string_view> names) {
  synthesiseAll([names](std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  });
}

template <class Wanted>
void ClipBank::synthesiseAll(Wanted&& wanted) {
  const auto start = std::chrono::steady_clock::now();
  for (const audio::ClipInfo& info : audio::clipCatalog()) {
    if (!wanted(info.name)) continue;
    const synth::ClipRecipe* recipe = synth::findRecipe(info.name);
    if (!recipe) {
      missing_.emplace_back(info.name);
      log::error("sound: the clip \"" + std::string(info.name) +
                 "\" has no recipe; its sources are not heard");
      continue;
    }
    clips_.push_back(synthesise(info, *recipe));
  }
  seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int ClipBank::find(std::string_view name) const noexcept {
  const auto it =
      std::find_if(clips_.begin(), clips_.end(), [name](const Clip& c) { return c.name == name; });
  return it == clips_.end() ? -1 : static_cast<int>(it - clips_.begin());
}

}  // namespace mh::frontend
