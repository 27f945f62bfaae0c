#include "frontend/audio/synth/clip_recipes.h"

#include <algorithm>
#include <array>

namespace mh::frontend::synth {
namespace {

constexpr std::array kRecipes = {
    ClipRecipe{"menu_music", makeMenuMusic, true, 0.6f},
    ClipRecipe{"music", makeLevelMusic, true, 0.6f},
    ClipRecipe{"click", makeClick, false, 0.45f},
    ClipRecipe{"coin", makeCoin, false, 0.55f},
    ClipRecipe{"horn", makeHorn, false, 0.45f},
    ClipRecipe{"engine", makeEngineStart, false, 0.7f},
    ClipRecipe{"engine_loop", makeEngineLoop, true, 0.8f, Playback::engineNote},
    ClipRecipe{"indicator", makeIndicator, true, 0.45f},
    ClipRecipe{"wiper", makeWiper, true, 0.4f},
    ClipRecipe{"gear", makeGear, false, 0.6f},
    ClipRecipe{"seatbelt", makeSeatbelt, false, 0.7f},
    ClipRecipe{"door", makeDoor, false, 0.75f},
    ClipRecipe{"fanfare", makeFanfare, false, 0.8f},
    ClipRecipe{"fail", makeFail, false, 0.7f},
    ClipRecipe{"rain", makeRain, true, 0.45f},
    ClipRecipe{"thunder", makeThunder, false, 0.9f},
    ClipRecipe{"birds", makeBirds, true, 0.4f},
    ClipRecipe{"bats", makeBats, true, 0.35f},
    ClipRecipe{"mud", makeMud, true, 0.5f},
    ClipRecipe{"cutscene", makeCutscene, true, 0.5f},
};

}  // namespace

std::span<const ClipRecipe> clipRecipes() noexcept { return kRecipes; }

const ClipRecipe* findRecipe(std::string_view name) noexcept {
  const auto* it = std::find_if(kRecipes.begin(), kRecipes.end(),
                                [name](const ClipRecipe& r) { return r.name == name; });
  return it == kRecipes.end() ? nullptr : it;
}

}  // namespace mh::frontend::synth
