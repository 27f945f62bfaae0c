#include "game/hud/replay_offer.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace mh {

void ReplayOffer::describe(Describe<ReplayOffer>& d) { d.handler("watch", &ReplayOffer::watch); }

void ReplayOffer::watch() {
  if (available) requested = true;
}

void ReplayOffer::onLateUpdate() {
  if (Button* button = gameObject().getComponent<Button>()) button->interactable = available;
}

}  // namespace mh
