#pragma once
// Scene loading. A load replaces the active scene at the end of the frame in which it was
// asked; objects marked to survive loads stay, with their components and sequences.

#include <string>
#include <string_view>

namespace mh::scenes {

/// Ask for the scene of the build list with this name, ignoring letter case. An unknown name
/// is logged and changes nothing.
void load(std::string_view name);
/// Ask for the scene at this build index (the active one reloads it afresh).
void load(int buildIndex);
[[nodiscard]] int activeBuildIndex() noexcept;
[[nodiscard]] std::string activeName();
[[nodiscard]] int buildCount() noexcept;

}  // namespace mh::scenes
