#include "game/shell/splash.h"

#include "engine/core/describe.h"
#include "engine/scene/scenes.h"
#include "game/shell/saved_settings.h"

namespace mh {

void Splash::describe(Describe<Splash>& d) { d.sequence("dly", &Splash::dly); }

void Splash::onStart() { startSequence(&Splash::dly); }

Sequence Splash::dly() {
  co_await wait(4.0);
  scenes::load(saved::kSplashToMainMenu);
}

}  // namespace mh
