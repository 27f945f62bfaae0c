#include "game/gameplay/sky_box.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_settings.h"

namespace mh {

void skyBox::describe(Describe<skyBox>& d) {
  d.field("rotationSpeed", &skyBox::rotationSpeed).field("repeatRate", &skyBox::repeatRate);
  d.handler("RotateSkyboxContinuously", &skyBox::RotateSkyboxContinuously);
  d.check([](const skyBox& s) -> std::string {
    // Written so that NaN and infinity fail too; 0 would schedule a single call.
    if (!(std::isfinite(s.repeatRate) && s.repeatRate > 0)) return "repeatRate: expected above 0 s";
    return "";
  });
}

void skyBox::onStart() { invokeRepeating(&skyBox::RotateSkyboxContinuously, 0, repeatRate); }

void skyBox::RotateSkyboxContinuously() {
  Material* sky = render::skyMaterial().get();
  if (!sky) {
    // Called 50 times a second: one line says it all.
    if (!reportedNoSky_)
      log::error("skyBox on " + gameObject().path() + ": the scene has no sky material to turn");
    reportedNoSky_ = true;
    return;
  }
  sky->setFloat("_Rotation", static_cast<float>(time::time() * repeatRate));
}

}  // namespace mh
