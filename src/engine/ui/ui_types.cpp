#include "engine/ui/ui_types.h"

#include "engine/core/describe.h"
#include "engine/ui/button.h"
#include "engine/ui/direction_arrow.h"
#include "engine/ui/gauge.h"
#include "engine/ui/image.h"
#include "engine/ui/key_binding_button.h"
#include "engine/ui/key_bindings_panel.h"
#include "engine/ui/map_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_control.h"

namespace mh {

void registerUiTypes(Registry& registry) {
  registry.add<Button>("Button");
  registry.add<DirectionArrow>("DirectionArrow");
  registry.add<Gauge>("Gauge");
  registry.add<Image>("Image");
  registry.add<KeyBindingButton>("KeyBindingButton");
  registry.add<KeyBindingsPanel>("KeyBindingsPanel");
  registry.add<MapView>("MapView");
  registry.add<RectTransform>("RectTransform");
  registry.add<Slider>("Slider");
  registry.add<Text>("Text");
  registry.add<TouchControl>("TouchControl");
}

}  // namespace mh
