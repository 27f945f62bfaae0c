#pragma once
// The splash: the first scene of the build. It shows for 4 s of game time, with no input of
// its own, and then opens the main menu.

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace mh {

template <class C>
class Describe;

class Splash final : public Component {
 public:
  static void describe(Describe<Splash>& d);

  /// Starts `dly`.
  void onStart() override;

 private:
  /// Waits 4.0 s, then loads the main menu.
  Sequence dly();
};

}  // namespace mh
