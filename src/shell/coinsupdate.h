#pragma once
// Shows the coin balance on a label, refreshed every frame so that a grant or a purchase
// made anywhere shows within one frame.

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/text.h"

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
