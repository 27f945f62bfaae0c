#pragma once
// A level button's best time on the level selection: "BEST 83.46s" once the level has been
// completed with a time kept (saved::bestTime), blank before.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class LevelBestTime final : public Component {
 public:
  static void describe(Describe<LevelBestTime>& d);

  /// Shown: writes the level's best.
  void onEnable() override;

  int level = 0;       ///< LevelSelection.LevelNo of the button
  Handle<Text> label;  ///< where the best is written
};

}  // namespace mh
