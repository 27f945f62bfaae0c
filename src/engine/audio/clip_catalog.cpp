#include "engine/audio/clip_catalog.h"

#include <algorithm>
#include <array>

namespace mh::audio {
namespace {

constexpr std::array kClips = {
    ClipInfo{"menu_music", 32.0},  // the main menu's loop
    ClipInfo{"music", 32.0},       // the levels' loop
    ClipInfo{"click", 0.08},       // a button
    ClipInfo{"coin", 0.3},         // a coin picked up
    ClipInfo{"horn", 0.8},         // the horn, as long as a press
    ClipInfo{"engine", 2.0},       // the engine starting
    ClipInfo{"engine_loop", 1.0},  // the running engine's note, played looped on a vehicle
    ClipInfo{"indicator", 0.5},    // one tick and tock of the indicator relay
    ClipInfo{"wiper", 1.2},        // one sweep of the wipers, there and back
    ClipInfo{"gear", 0.25},        // the gear lever
    ClipInfo{"seatbelt", 0.4},     // the belt buckled
    ClipInfo{"door", 0.6},         // a door shut
    ClipInfo{"fanfare", 2.5},      // a delivery
    ClipInfo{"fail", 1.5},         // a failed level
    ClipInfo{"rain", 8.0},         // the rain's loop
    ClipInfo{"thunder", 3.0},      // a clap and its rolls
    ClipInfo{"birds", 6.0},        // birdsong by day
    ClipInfo{"bats", 4.0},         // bats in the dark
    ClipInfo{"mud", 2.0},          // driving through mud
    ClipInfo{"cutscene", 6.0},     // the swell under a cut-scene
};

}  // namespace

std::span<const ClipInfo> clipCatalog() noexcept { return kClips; }

double clipLength(std::string_view clip) noexcept {
  const auto* it = std::find_if(kClips.begin(), kClips.end(),
                                [clip](const ClipInfo& c) { return c.name == clip; });
  return it == kClips.end() ? 0.0 : it->length;
}

}  // namespace mh::audio
