#pragma once
// The completion panel's record line: once the level timer has stopped on a completion, the
// time is kept as the level's best when it is the first or a faster one (saved::recordTime),
// and the line says "NEW BEST!" then, or the best to beat otherwise ("BEST 83.46s").

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class BestTime final : public Component {
 public:
  static void describe(Describe<BestTime>& d);

  /// The panel opened: the completion is judged once the timer has stopped.
  void onEnable() override;
  /// Every frame until judged: judges when the timer has stopped.
  void onLateUpdate() override;

  Handle<Text> label;    ///< the record line
  bool newBest = false;  ///< the completion judged was the level's best so far

 private:
  bool judged_ = false;  // this opening of the panel has been judged
};

}  // namespace mh
