#include "engine/physics/vehicle_wheel.h"

#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"

namespace mh {

void VehicleWheel::describe(Describe<VehicleWheel>& d) {
  d.field("radius", &VehicleWheel::radius)
      .field("suspensionRestLength", &VehicleWheel::suspensionRestLength)
      .field("suspensionTravel", &VehicleWheel::suspensionTravel)
      .field("suspensionStiffness", &VehicleWheel::suspensionStiffness)
      .field("dampingCompression", &VehicleWheel::dampingCompression)
      .field("dampingRelaxation", &VehicleWheel::dampingRelaxation)
      .field("friction", &VehicleWheel::friction)
      .field("rollInfluence", &VehicleWheel::rollInfluence)
      .field("steer", &VehicleWheel::steer)
      .field("drive", &VehicleWheel::drive)
      .field("brake", &VehicleWheel::brake);
  d.check([](const VehicleWheel& w) -> std::string {
    // Written so that NaN and infinity fail too.
    if (!(std::isfinite(w.radius) && w.radius > 0)) return "radius: expected above 0 m";
    if (!(std::isfinite(w.suspensionRestLength) && w.suspensionRestLength > 0))
      return "suspensionRestLength: expected above 0 m";
    if (!(std::isfinite(w.suspensionTravel) && w.suspensionTravel > 0))
      return "suspensionTravel: expected above 0 m";
    if (!(std::isfinite(w.suspensionStiffness) && w.suspensionStiffness > 0))
      return "suspensionStiffness: expected above 0";
    if (!(std::isfinite(w.dampingCompression) && w.dampingCompression >= 0))
      return "dampingCompression: expected 0 or more";
    if (!(std::isfinite(w.dampingRelaxation) && w.dampingRelaxation >= 0))
      return "dampingRelaxation: expected 0 or more";
    if (!(std::isfinite(w.friction) && w.friction >= 0)) return "friction: expected 0 or more";
    if (!(w.rollInfluence >= 0 && w.rollInfluence <= 1)) return "rollInfluence: expected 0 to 1";
    return "";
  });
}

void VehicleWheel::onCreate() {
  // The scene's place of the wheel is its rest place; the vehicle moves the object later.
  restPosition_ = gameObject().localPosition();
  restRotation_ = gameObject().localRotation();
  suspensionLength_ = suspensionRestLength;
}

}  // namespace mh
