#include "game/hud/speedometer.h"

#include <cmath>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/physics/vehicle_controller.h"
#include "game/hud/objective.h"

namespace mh {

void Speedometer::describe(Describe<Speedometer>& d) {
  d.field("readout", &Speedometer::readout)
      .field("dial", &Speedometer::dial)
      .field("speed", &Speedometer::speed);
  d.check([](const Speedometer& s) -> std::string {
    return s.readout ? "" : "readout: expected the label that shows the speed";
  });
}

void Speedometer::onEnable() { refresh(); }

void Speedometer::onLateUpdate() { refresh(); }

void Speedometer::refresh() {
  const GameObject* vehicle = hud::drivenVehicle();
  const VehicleController* controller =
      vehicle ? vehicle->getComponent<VehicleController>() : nullptr;
  speed = controller ? controller->speed() : 0;
  readout->text = std::to_string(static_cast<int>(std::lround(speed)));
  if (dial) dial->value = speed;
}

}  // namespace mh
