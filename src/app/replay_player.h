#pragma once
// Plays a replay (replay_file.h) back: the level it recorded, started as it was, then each
// recorded frame with its length, the player's controls as they were held and the buttons
// clicked. It is an engine system that must join the engine after the input step, so that in
// a window what it plays replaces what the player holds; the runner asks it each frame how
// long the frame is to be.
//
// A replay changes no saved data: from the moment it is asked for until its level is left (or
// the player goes), the preference store holds saving (PrefsStore::holdSaving), so that what
// the run earned or set is played on a copy and dropped. While it plays the clock is the
// recording's, as the run needs; after the last frame the controls are let go, the clock goes
// on from where it stood when the replay began plus the time the replay took (never back),
// and the game goes on from where the replay left it: at the completion panel of a completed
// run. While it plays, the viewer's own taps, keys and focus changes reach nothing (only an
// ad or the consent form on screen hears them), so that nothing knocks the run off course.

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
  [[nodiscard]] bool playing() const noexcept { return stage_ == Stage::playing; }
  /// Every frame was played, and the replay's level is still there.
  [[nodiscard]] bool played() const noexcept { return stage_ == Stage::played; }
  /// A replay was asked for, plays or has played, and its level has not been left.
  [[nodiscard]] bool active() const noexcept { return stage_ != Stage::none; }
  /// Every frame was played (the level may have been left since).
  [[nodiscard]] bool done() const noexcept {
    return stage_ != Stage::loading && stage_ != Stage::playing && next_ == replay_.frames.size();
  }
  /// The length of the next frame while playing, else `real`, s.
  [[nodiscard]] double nextDelta(double real) const noexcept;
  [[nodiscard]] const Replay& replay() const noexcept { return replay_; }

  void frameStart() override;
  void frameEnd() override;
  void sceneUnloading() override;
  void sceneLoaded() override;

 private:
  enum class Stage {
    none,     // no replay, or its level was left
    loading,  // its level was asked for
    playing,  // a frame of it is next
    played,   // every frame was played; its level is still there
  };

  /// Holds saving on a fresh copy of the saved data.
  void holdSaving();
  void begin();
  /// After the last frame: the controls let go, the clock on from the player's.
  void end();
  /// Makes a click or an app event as the run had it.
  void play(const ReplayEvent& event);
  void click(const std::string& path);

  engine::Engine& engine_;
  Replay replay_;
  Stage stage_ = Stage::none;
  std::size_t next_ = 0;    // the frame to play next
  double clockBefore_ = 0;  // game time when the replay began, before the clock was set, s
};

}  // namespace mh::app
