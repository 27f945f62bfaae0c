#pragma once
// Statics the automation driver reads and writes by name: the engine's own (below) and the
// ones component classes register (LevelSelection.LevelNo, VehicleSelectionN._index).
//
//   AudioListener.volume   0..1, the listener volume that scales every sound
//   Time.timeScale         0 to 100 (a frame at 100 runs 100 physics steps of 1/60 s);
//                          Time.time (read only): game time, s
//   Scene.active           {name, buildIndex} (read only: use the load command)
//   Scene.sky              the scene's sky material, or null (read only)
//   Controls.mode          "buttons", "tilt" or "wheel": the mobile control mode
//   Screen.sleepTimeout    "never" or seconds
//   App.openedUrls         the links the game opened, oldest first (read only)
//   App.quitRequested      whether the game asked to quit (read only)

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/internal/engine.h"
#include "engine/core/registry.h"

namespace mh::app {

struct DriverStatic {
  const char* type = "";
  const char* name = "";
  nlohmann::json (*get)(engine::Engine& engine) = nullptr;
  /// Throws DriverError, changing nothing, for a value it does not take; nullptr: read only.
  void (*set)(engine::Engine& engine, const nlohmann::json& value) = nullptr;
};

[[nodiscard]] const DriverStatic* findDriverStatic(std::string_view type,
                                                   std::string_view name) noexcept;
/// Whether `type` is one of the engine's static groups ("Time", "Scene", ...).
[[nodiscard]] bool isDriverStaticType(std::string_view type) noexcept;
/// The statics of that group, for messages: "timeScale, time".
[[nodiscard]] std::string driverStaticNames(std::string_view type);

/// A registered static's value; throws DriverError for a kind that has no JSON form here.
[[nodiscard]] nlohmann::json readGameStatic(const StaticInfo& info);
/// Throws DriverError, changing nothing, for a value of the wrong type.
void writeGameStatic(const StaticInfo& info, const nlohmann::json& value);

}  // namespace mh::app
