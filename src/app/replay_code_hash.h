#pragma once
// The hash of the game's code: every source of src/engine and src/game, which decide how a
// level plays, hashed at build time (replay_code_hash.cmake writes the definition). It goes
// into the fingerprint a replay carries, so that a build whose game code changed refuses the
// replays of another instead of playing them differently.

#include <string_view>

namespace mh::app {

/// 16 hex digits; the same for the same sources, wherever they are checked out.
[[nodiscard]] std::string_view gameCodeHash() noexcept;

}  // namespace mh::app
