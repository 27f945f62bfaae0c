#pragma once
// The replays of a run of the game: every level run is recorded (to the file of `--record`,
// when given), `--replay` plays a file back from the start, and the completion panel's
// "watch replay" plays the run just driven again (and, once watched, again). A replay's level
// is not recorded, and changes no saved data (replay_player.h). It is an engine system; the
// frame loops ask it how long each frame is to be, since a replay's frames have their
// recorded lengths.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/replay_file.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"

namespace mh::app {

class ReplayDeck final : public engine::EngineSystem {
 public:
  /// The replay of `--replay`, checked against this build, with the player's choices it
  /// starts from made; nothing without the option, or with the reason in `error`. Called
  /// before the game starts, which is then to start in the gameplay scene.
  [[nodiscard]] static std::optional<Replay> readReplay(const Options& options, std::string& error);

  /// Joins `engine` (after the input step, when there is one), recording to `record` (none
  /// when empty); plays `replay` at once, the gameplay scene having just loaded.
  ReplayDeck(engine::Engine& engine, const std::filesystem::path& record,
             std::optional<Replay> replay = std::nullopt);
  ~ReplayDeck() override;
  ReplayDeck(const ReplayDeck&) = delete;
  ReplayDeck& operator=(const ReplayDeck&) = delete;

  /// The next frame's length, s: the replay's while one plays, else `real`.
  [[nodiscard]] double nextDelta(double real) const noexcept { return player_.nextDelta(real); }
  [[nodiscard]] ReplayPlayer& player() noexcept { return player_; }
  [[nodiscard]] ReplayRecorder& recorder() noexcept { return recorder_; }

  /// Every frame: tells the completion panel whether there is a run to watch, and starts
  /// one when asked to (in the next frame: the systems are being run now).
  void frameEnd() override;
  /// Once a replay's level is left, levels are recorded again.
  void sceneUnloading() override;

 private:
  engine::Engine& engine_;
  ReplayPlayer player_;  // before the recorder: a replayed frame is recorded as played
  ReplayRecorder recorder_;
};

/// This build's fingerprint, from the build list of `assetsDir` (empty: the build's own).
[[nodiscard]] std::string buildFingerprint(const std::filesystem::path& assetsDir);

}  // namespace mh::app
