/*
 * Registers the pick-up's fields and runs it in two parts: the trigger entry makes the immediate
 * changes and starts the sequence `WAit`, which makes the delayed ones and deactivates the object
 * last.
 */
#include "game/gameplay/cons.h"

#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"

namespace mh {

void cons::describe(Describe<cons>& d) {
  d.field("Coins", &cons::Coins)
      .field("Particles", &cons::Particles)
      .field("sound", &cons::sound)
      .carries<AudioSource>()
      .field("Coin", &cons::Coin);
  d.sequence("WAit", &cons::WAit);
  d.needsTriggerVolume();
}

void cons::onTriggerEnter(Collider& other) {
  // Other colliders return here, before any object is touched.
  if (!other.gameObject().compareTag("alid")) return;
  Coins->setActive(false);
  Particles->setActive(true);
  sound->requireComponent<AudioSource>().play();
  startSequence(&cons::WAit);
}

Sequence cons::WAit() {
  co_await wait(kFlagAfter);
  Coin = true;
  co_await wait(kEndAfter);
  Particles->setActive(false);
  gameObject().setActive(false);
}

}  // namespace mh
