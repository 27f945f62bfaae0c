#include "game/gameplay/cat.h"

#include "engine/render/animator.h"
#include "engine/physics/path_follower.h"
#include "engine/core/describe.h"

namespace mh {

void cat::describe(Describe<cat>& d) {
  d.field("cati", &cat::cati, 1);
  d.check([](const cat& c) -> std::string {
    const GameObject* animal = c.cati.items().at(0).get();
    if (!animal || !animal->getComponent<Animator>() || !animal->getComponent<PathFollower>())
      return "cati: slot 0 must be the animal, with an animator and a path follower";
    return "";
  });
}

void cat::onStart() {
  physics::expectTriggerVolume(*this);
}

void cat::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Coin")) return;
  GameObject& animal = *cati[0];
  animal.requireComponent<Animator>().setBool("Walk", true);
  animal.requireComponent<PathFollower>().setEnabled(true);
}

}  // namespace mh
