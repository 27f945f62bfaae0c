#pragma once
// A recorded run of one level: where it began, what the player's controls held in each frame
// and how long each frame was, and how the run ended. Played back from the same start with
// the same frames, the game reaches the same end, frame for frame.
//
// The file is text, one record a line, fields separated by one space:
//
//   mudhaul-replay 1                        the format and its version
//   build 9a3c51e0b7d2f614                  the fingerprint of the build that recorded it:
//                                           its compiler, game code and gameplay scene
//   level 0                                 LevelSelection.LevelNo
//   vehicle 2                               VehicleSelectionN._index
//   controls buttons                        the control mode: buttons, tilt or wheel
//   clock 12.5 0.0041666666666666666        game time and the fixed-step backlog, s
//   timeScale 1
//   playUnfocused 0                         the setting: 1 = losing focus does not pause
//   frame DT BBBB TILT WHEEL THR BRK STEER WX WY DX DY
//                                           one a frame: its length, s; the on-screen
//                                           buttons gas, brake, left, right as 0/1; the tilt
//                                           and the wheel; the keyboard's throttle, brake and
//                                           steering; the walking stick's turn and forward,
//                                           then the keyboard's
//   click Canvas/3/0                        a button the player clicked in the frame above:
//                                           its root object's name, then child indices
//   app background                          in the frame above the app went to the
//                                           background (the window lost focus), or came
//                                           back: "app foreground"
//   then click Canvas/3/0                   after the frame above, before the next one (a
//   then app background                     script's click, an app event it sent)
//                                           A frame has any number of clicks and app
//                                           events, in and after it, each in the order
//                                           they came: the app may leave and return
//                                           between two frames.
//   outcome 1 83.4666672 -12.031 4.2 310.77 completed (0/1), the level timer, s, and the
//                                           driven vehicle's position, m, when the run ended
//   check 5be0c2f9d1a04e77                  FNV-1a 64 of every byte before this line
//
// Numbers are written so that they read back exactly. A file whose check does not match
// (damaged, or changed by hand) is refused, and so is one from another build (the game
// might not play it the same).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/vehicle_input.h"

namespace mh::app {

struct ReplayStart {
  int level = 0;                                  ///< LevelSelection.LevelNo
  int vehicle = 0;                                ///< VehicleSelectionN._index
  controls::Mode mode = controls::Mode::buttons;  ///< the control mode
  double time = 0;                                ///< game time before the first frame, s
  double backlog = 0;                             ///< fixed-step backlog then, s
  float timeScale = 1;                            ///< Time.timeScale then
  bool playUnfocused = false;                     ///< the setting saved::kPlayUnfocused
};

/// What the player did besides holding the controls: a button clicked, or the app going to the
/// background or coming back.
struct ReplayEvent {
  enum class Kind { click, background, foreground };
  Kind kind = Kind::click;
  std::string button;  ///< the clicked button's path (a click only)
  friend bool operator==(const ReplayEvent&, const ReplayEvent&) = default;
};

struct ReplayFrame {
  double delta = 0;                 ///< real time of the frame, s
  controls::Held held;              ///< the player's controls during the frame
  std::vector<ReplayEvent> during;  ///< in the frame's input step, in the order they came
  std::vector<ReplayEvent> after;   ///< after the frame, before the next one, in order
};

struct ReplayOutcome {
  bool completed = false;  ///< the level was completed
  float time = 0;          ///< the level timer, s
  Vec3 position;           ///< the driven vehicle, m, world
};

struct Replay {
  std::string build;  ///< fingerprint of the recording build
  ReplayStart start;
  std::vector<ReplayFrame> frames;
  std::optional<ReplayOutcome> outcome;  ///< how the recorded run ended, when it was seen
};

class ReplayFile {
 public:
  /// The replay as the file holds it, its check line included.
  [[nodiscard]] static std::string write(const Replay& replay);
  /// The replay in `text`; nothing, with what is wrong and on which line in `error`.
  [[nodiscard]] static std::optional<Replay> read(std::string_view text, std::string& error);

  /// Writes `replay` to `file`; false with `error` when it cannot.
  [[nodiscard]] static bool save(const std::filesystem::path& file, const Replay& replay,
                                 std::string& error);
  /// Reads `file` and checks that this build (`build`) recorded it; nothing with `error`.
  [[nodiscard]] static std::optional<Replay> load(const std::filesystem::path& file,
                                                  std::string_view build, std::string& error);

  /// A build's fingerprint: the format's version, the compiler, the hash of the game's code
  /// `codeHash` (replay_code_hash.h) and the gameplay scene `sceneFile` the levels are played
  /// in; a change to any of them changes it.
  [[nodiscard]] static std::string fingerprint(std::string_view codeHash,
                                               const std::filesystem::path& sceneFile);
  /// FNV-1a 64 of `bytes`.
  [[nodiscard]] static std::uint64_t checksum(std::string_view bytes) noexcept;
};

}  // namespace mh::app
