#pragma once
// Records every level run as a replay (replay_file.h): from the gameplay scene's first frame
// until the scene is left, each frame's length, the player's controls as the game read them
// and the buttons clicked, with where the run began and, once it ends, how. It is an engine
// system that must join the engine after the input step (so that it sees what the input
// step handed to the game) and after a replay player. Clicks and app events are recorded as
// they come, in order: those of the input step with their frame, those between two frames
// (a script's) after the frame before, as a replay makes them. The completion panel's "watch
// replay" button is not part of the run: its click is not recorded.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/replay_file.h"
#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"

namespace mh::app {

class ReplayRecorder final : public engine::EngineSystem {
 public:
  /// Records with `build` as the fingerprint; writes each run, once it ends, to `file`
  /// (none when empty). Joins `engine`'s systems and hears every click.
  ReplayRecorder(engine::Engine& engine, std::string build, std::filesystem::path file);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The run being recorded, its outcome as it stands now; nothing outside a level.
  [[nodiscard]] std::optional<Replay> current() const;
  /// A level run is being recorded.
  [[nodiscard]] bool recording() const noexcept { return run_.has_value(); }
  /// Ends the run being recorded (the game stops): writes it to the file.
  void finish();
  /// While held off (a replay's level), a level that loads is not recorded.
  void holdOff(bool held) noexcept { heldOff_ = held; }

  /// How a run stands now: the level timer and the driven vehicle; nothing outside a level.
  [[nodiscard]] static std::optional<ReplayOutcome> outcomeNow();

  void frameStart() override;
  void sceneUnloading() override;
  void sceneLoaded() override;
  void appPaused(bool paused) override;

 private:
  /// Hears `event` now: it goes with the next frame recorded, or after the one before.
  void heard(ReplayEvent event);

  engine::Engine& engine_;
  std::string build_;
  std::filesystem::path file_;
  std::optional<Replay> run_;  // the level run being recorded
  bool heldOff_ = false;       // levels that load are not recorded (a replay plays)
  // Clicks and app events since the last frame was recorded, in order, each with the frame
  // count it came in: one of the frame before came after it (between frames, or late in that
  // frame), not in the input step of this one.
  std::vector<std::pair<ReplayEvent, long long>> events_;
};

}  // namespace mh::app
