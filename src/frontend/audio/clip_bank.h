#pragma once
// Every clip the game can play, synthesised once at start from the engine's catalog
// (engine/audio/clip_catalog.h) by the recipes (synth/clip_recipes.h): nothing is loaded.
// Each clip lasts exactly its catalogued length and stays within -1..1. A catalog clip
// without a recipe is logged and left out (its sources are not heard); the test suite
// checks that there is none.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/audio/clip.h"

namespace mh::frontend {

class ClipBank {
 public:
  /// Synthesises every catalog clip (a third of a second or so on one core).
  ClipBank();
  /// Synthesises only the catalog clips named (tests and tools that need a few); a name the
  /// catalog does not have is left out.
  explicit ClipBank(std::span<const std::string_view> names);
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  /// The index of the clip with this name, or -1.
  [[nodiscard]] int find(std::string_view name) const noexcept;
  /// The clip at an index find() gave.
  [[nodiscard]] const Clip& clip(int index) const {
    return clips_.at(static_cast<std::size_t>(index));
  }
  [[nodiscard]] int size() const noexcept { return static_cast<int>(clips_.size()); }
  /// The catalog clips that have no recipe (none in a sound build).
  [[nodiscard]] const std::vector<std::string>& missing() const noexcept { return missing_; }
  /// Wall-clock time the synthesis took, s.
  [[nodiscard]] double synthesisSeconds() const noexcept { return seconds_; }

 private:
  // Synthesises the catalog clips `wanted` accepts, in the catalog's order.
  template <class Wanted>
  void synthesiseAll(Wanted&& wanted);

  std::vector<Clip> clips_;           // in the catalog's order
  std::vector<std::string> missing_;  // catalog names without a recipe
  double seconds_ = 0;                // the synthesis's wall-clock time
};

}  // namespace mh::frontend
