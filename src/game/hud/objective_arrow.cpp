#include "game/hud/objective_arrow.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "game/hud/objective.h"

namespace mh {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void ObjectiveArrow::describe(Describe<ObjectiveArrow>& d) {
  d.field("pointer", &ObjectiveArrow::pointer)
      .field("nameText", &ObjectiveArrow::nameText)
      .field("distanceText", &ObjectiveArrow::distanceText)
      .field("objective", &ObjectiveArrow::objective)
      .field("distance", &ObjectiveArrow::distance)
      .field("bearing", &ObjectiveArrow::bearing);
  d.check([](const ObjectiveArrow& a) -> std::string {
    if (!a.pointer) return "pointer: expected the arrow to turn";
    if (&a.pointer->gameObject() == &a.gameObject())
      return "pointer: the arrow is hidden when there is no objective, so it needs an object of "
             "its own";
    if (!a.nameText || !a.distanceText) return "nameText, distanceText: expected both labels";
    return "";
  });
}

std::string ObjectiveArrow::distanceLabel(float metres) {
  char text[32];
  if (metres < 999.5f)
    std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(metres)));
  else
    std::snprintf(text, sizeof text, "%.1f km", static_cast<double>(metres) / 1000);
  return text;
}

void ObjectiveArrow::onEnable() { refresh(); }

void ObjectiveArrow::onLateUpdate() { refresh(); }

void ObjectiveArrow::refresh() {
  const GameObject* vehicle = hud::drivenVehicle();
  const auto target = hud::currentObjective();
  if (!vehicle || !target) {
    objective.clear();
    distance = bearing = 0;
    nameText->text.clear();
    distanceText->text.clear();
    pointer->gameObject().setActive(false);
    return;
  }
  const Vec3 here = vehicle->position();
  const float dx = target->position.x - here.x, dz = target->position.z - here.z;
  objective = target->name;
  distance = std::hypot(dx, dz);
  bearing = std::remainder(std::atan2(dx, dz) * kDegrees - hud::headingOf(*vehicle), 360.0f);
  pointer->angle = bearing;
  pointer->gameObject().setActive(true);
  nameText->text = upper(objective);
  distanceText->text = distanceLabel(distance);
}

}  // namespace mh
