#include "shell/splash.h"

#include "platform/reflection.h"
#include "platform/scenes.h"
#include "shell/saved_settings.h"

namespace mh {

void Splash::describe(Describe<Splash>& d) {
  d.sequence("dly", &Splash::dly);
}

void Splash::onStart() {
  startSequence("dly");
}

Sequence Splash::dly() {
  co_await wait(4.0);
  scenes::load(saved::kSplashToMainMenu);
}

MH_REGISTER_COMPONENT(Splash)

}  // namespace mh
