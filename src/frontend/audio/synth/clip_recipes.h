#pragma once
// How each generated clip is made: one recipe for every clip of the engine's catalog
// (engine/audio/clip_catalog.h), found by the clip's name. The catalog says which clips exist
// and how long each is; a recipe says how it sounds, how loud it peaks and how the mixer
// plays it. ClipBank checks at start that every catalog clip has its recipe.
//
// Every recipe is deterministic (fixed seeds) and writes into a silent buffer exactly the
// clip's length: a ring for the looping ones, so they loop without a seam.

#include <span>
#include <string_view>

#include "frontend/audio/synth/clip_buffer.h"

namespace mh::frontend::synth {

/// How the mixer plays a clip.
enum class Playback {
  plain,       ///< as it is
  engineNote,  ///< faster and louder with its vehicle's speed and throttle (EngineNoteModel)
};

struct ClipRecipe {
  std::string_view name;                    ///< the catalog's name
  void (*make)(ClipBuffer& out) = nullptr;  ///< writes the sound
  bool loops = false;                       ///< made to play round without a seam
  float peak = 0.5f;                        ///< its loudest sample is scaled to this, 0..1
  Playback playback = Playback::plain;
};

/// Every recipe, in the catalog's order.
[[nodiscard]] std::span<const ClipRecipe> clipRecipes() noexcept;
/// The recipe of a clip, or nullptr.
[[nodiscard]] const ClipRecipe* findRecipe(std::string_view name) noexcept;

// --- the recipes, by family ------------------------------------------------------------------
// The user interface (ui_sounds.cpp).
void makeClick(ClipBuffer& out);
void makeCoin(ClipBuffer& out);
void makeFanfare(ClipBuffer& out);
void makeFail(ClipBuffer& out);
// The cockpit (cockpit_sounds.cpp).
void makeHorn(ClipBuffer& out);
void makeIndicator(ClipBuffer& out);
void makeWiper(ClipBuffer& out);
void makeGear(ClipBuffer& out);
void makeSeatbelt(ClipBuffer& out);
void makeDoor(ClipBuffer& out);
// The engine (engine_sounds.cpp).
void makeEngineStart(ClipBuffer& out);
void makeEngineLoop(ClipBuffer& out);
// Weather and places (ambient_sounds.cpp).
void makeRain(ClipBuffer& out);
void makeThunder(ClipBuffer& out);
void makeBirds(ClipBuffer& out);
void makeBats(ClipBuffer& out);
void makeMud(ClipBuffer& out);
void makeCutscene(ClipBuffer& out);
// Music (music/menu_song.cpp, music/level_song.cpp).
void makeMenuMusic(ClipBuffer& out);
void makeLevelMusic(ClipBuffer& out);

}  // namespace mh::frontend::synth
