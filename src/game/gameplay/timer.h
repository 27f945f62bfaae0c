#pragma once
// The completion timer: measures how long the player took over the level and writes it on
// the completion panel. It starts at rest; the engine button starts it (StartGB) and the
// delivery freezes it and shows it (CompleteGB). Paused time counts too: the gameplay
// scene's pause leaves game time running.
//
// Elapsed time is summed with a compensation term, so that a float total over thousands of
// 1/60 s frames still reads to the hundredth (a plain float sum is 0.1 s short after ten
// minutes).

#include <string>

#include "engine/core/component.h"
#include "engine/core/fault.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

namespace level_time {

/// Seconds as the level panels show them: two decimals, rounded, in the current locale's
/// number format, then "s" ("83.46s", "5.00s").
[[nodiscard]] std::string label(float seconds);

/// Adds `delta` s to `total`, carrying the rounding error in `compensation` from call to call.
void add(float& total, float& compensation, float delta) noexcept;

}  // namespace level_time

class timer final : public Component {
 public:
  static void describe(Describe<timer>& d);

  /// Starts (or restarts from the frozen value) the measure.
  void StartGB();
  /// Freezes the measure, then writes it into `timeText[0]`.
  void CompleteGB();

  /// Before its first frame: becomes `instance`. Its object must be active from the scene's
  /// start, or the engine button and the mission rules find no timer.
  void onStart() override;
  /// Every frame while running: adds the frame's game time.
  void onUpdate() override;

  inline static Handle<timer> instance;

  // --- scene data and state (designer fields, in this order) -------------------------------------
  Slots<Handle<Text>> timeText;  ///< labels of the completion panel; slot 0 is written
  float timeTaken = 0;           ///< elapsed game time, s
  bool isTimerRunning = false;   ///< counting

 private:
  float compensation_ = 0;  // rounding error of timeTaken not yet added, s
};

}  // namespace mh
