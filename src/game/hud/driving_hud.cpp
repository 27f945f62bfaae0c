#include "game/hud/driving_hud.h"

#include "engine/core/describe.h"
#include "game/gameplay/gameplay.h"
#include "game/shell/saved_settings.h"

namespace mh {

void DrivingHud::describe(Describe<DrivingHud>& d) {
  d.field("gauges", &DrivingHud::gauges).field("minimap", &DrivingHud::minimap);
  d.check([](const DrivingHud& h) -> std::string {
    if (!h.gauges || !h.minimap) return "gauges, minimap: expected both groups";
    if (&*h.gauges == &h.gameObject() || &*h.minimap == &h.gameObject())
      return "gauges, minimap: the groups hang below the instruments' own object";
    return "";
  });
}

bool DrivingHud::driving() {
  const Gameplay* g = Gameplay::instance.get();
  if (!g || !g->controols || !g->controols->activeInHierarchy()) return false;
  for (int panel : {Gameplay::kCompletionPanel, Gameplay::kPausePanel, Gameplay::kFailurePanel,
                    Gameplay::kLoadingPanel}) {
    if (g->panels[panel]->activeInHierarchy()) return false;
  }
  return true;
}

void DrivingHud::onLateUpdate() {
  const bool shown = driving() && !saved::isSet(saved::kHudHidden);
  gauges->setActive(shown);
  minimap->setActive(shown && !saved::isSet(saved::kMinimapHidden));
}

}  // namespace mh
