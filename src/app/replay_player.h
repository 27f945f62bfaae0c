#pragma once
// Plays a replay (replay_file.h) back: the level it recorded, started as it was, then each
// recorded frame with its length, the player's controls as they were held and the buttons
// clicked. It is an engine system that must join the engine after the input step, so that in
// a window what it plays replaces what the player holds; the runner asks it each frame how
// long the frame is to be. After the last frame the controls are let go and the game goes on
// as it does.

#include <cstddef>
#include <optional>
#include <string>

#include "app/replay_file.h"
#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"

namespace mh::app {

class ReplayPlayer final : public engine::EngineSystem {
 public:
  /// Joins `engine`'s systems; plays nothing until given a replay and started.
  explicit ReplayPlayer(engine::Engine& engine);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  /// The player's choices the replay starts from (level, vehicle, control mode), set now:
  /// before the gameplay scene is loaded.
  static void choose(const ReplayStart& start);
  /// Asks for the level's scene to play `replay` in; it begins once the scene has loaded.
  void startWithLoad(Replay replay);
  /// The level's scene has just loaded and has not run a frame: `replay` begins now.
  void startNow(Replay replay);

  /// Playing now: a frame of the replay is next.
  [[nodiscard]] bool playing() const noexcept { return playing_; }
  /// Every frame was played.
  [[nodiscard]] bool done() const noexcept {
    return !loading_ && !playing_ && next_ == replay_.frames.size();
  }
  /// The length of the next frame while playing, else `real`, s.
  [[nodiscard]] double nextDelta(double real) const noexcept;
  [[nodiscard]] const Replay& replay() const noexcept { return replay_; }

  void frameStart() override;
  void frameEnd() override;
  void sceneLoaded() override;

 private:
  void begin();
  /// Makes a click or an app event as the run had it.
  void play(const ReplayEvent& event);
  void click(const std::string& path);

  engine::Engine& engine_;
  Replay replay_;
  bool loading_ = false;  // the level's scene was asked for
  bool playing_ = false;
  std::size_t next_ = 0;       // the frame to play next
  int keptPlayUnfocused_ = 0;  // the player's own setting, back once the replay has played
};

}  // namespace mh::app
