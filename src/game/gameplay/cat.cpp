#include "game/gameplay/cat.h"

#include "engine/core/describe.h"
#include "engine/physics/path_follower.h"
#include "engine/render/animator.h"

namespace mh {

void cat::describe(Describe<cat>& d) {
  d.field("cati", &cat::cati).filledSlots({0}).carries<Animator, PathFollower>();
  d.needsTriggerVolume();
}

void cat::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Coin")) return;
  GameObject& animal = *cati[0];
  animal.requireComponent<Animator>().setBool("Walk", true);
  animal.requireComponent<PathFollower>().setEnabled(true);
}

}  // namespace mh
