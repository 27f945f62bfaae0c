#pragma once
// Game time. It advances by each frame's real delta times the time scale; headless runs use
// a fixed delta of exactly 1/60 s. Waits of delayed sequences and scheduled calls count
// game time.

namespace mh::time {

inline constexpr double kFixedStep = 1.0 / 60.0;  ///< physics step and headless frame, s

[[nodiscard]] double time() noexcept;           ///< game time since the engine started, s
[[nodiscard]] float deltaTime() noexcept;       ///< game time of the current frame, s
[[nodiscard]] float timeScale() noexcept;       ///< 1 = normal speed; 0 = frozen
void setTimeScale(float scale) noexcept;        ///< negative values are taken as 0
[[nodiscard]] double sinceStartup() noexcept;   ///< real seconds since the process started
[[nodiscard]] long long frameCount() noexcept;  ///< frames run so far

}  // namespace mh::time
