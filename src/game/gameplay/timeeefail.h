#pragma once
// The failure timer: measures the level's time for the failure panel. Unlike the completion
// timer it runs from its first frame (on level 0 that includes the intro). Failgb writes the
// time once and leaves the measure running; StartGB, which no game code calls, stops it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class TIMEEEFAIL final : public Component {
 public:
  static void describe(Describe<TIMEEEFAIL>& d);

  /// Stops the measure.
  void StartGB();
  /// Keeps (or sets) the measure running, then writes it into `timeText`; the label keeps
  /// that text while the measure grows.
  void Failgb();

  /// Before its first frame: becomes `instance`. Its object must be active from the scene's
  /// start, or the mission rules find no failure timer.
  void onStart() override;
  /// Every frame while running: adds the frame's game time.
  void onUpdate() override;

  inline static Handle<TIMEEEFAIL> instance;

  // --- scene data and state (designer fields, in this order) -------------------------------------
  Handle<Text> timeText;       ///< label of the failure panel
  float timeTaken = 0;         ///< elapsed game time, s
  bool isTimerRunning = true;  ///< counting

 private:
  float compensation_ = 0;  // rounding error of timeTaken not yet added, s
};

}  // namespace mh
