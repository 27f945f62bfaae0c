#pragma once
// Shows the coin balance on a label, refreshed every frame so that a grant or a purchase
// made anywhere shows within one frame.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace mh {

template <class C>
class Describe;

class COINSUPDATE final : public Component {
 public:
  static void describe(Describe<COINSUPDATE>& d);

  /// Every frame: `TOTALCOINS` shows the balance. Nothing happens on start.
  void onUpdate() override;

  Handle<Text> TOTALCOINS;  ///< the label that shows the balance
};

}  // namespace mh
