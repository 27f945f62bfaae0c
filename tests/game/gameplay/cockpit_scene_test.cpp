// The cockpit of the real gameplay scene: every button reaches the handler it shows, and the
// power-level buttons act on the vehicle in play, whichever it is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/services/prefs.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/gameplay_world.h"
#include "game/gameplay/scene_slots.h"

namespace mh {
namespace {

using test::GameplayWorld;

TEST(CockpitScene, EveryButtonShowsWhatItSays) {
  GameplayWorld world(GameplayWorld::realScene());
  world.start(2, 0);
  Gameplay& g = world.gameplay();
  struct Case {
    const char* button;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"EngineButton", [&] { return g.controols->activeSelf() && !g.enginbutton->activeSelf(); }},
      {"SeatBelt/BeltOff", [&] { return g.setbelt[1]->activeSelf(); }},
      {"SeatBelt/BeltOn", [&] { return g.setbelt[0]->activeSelf(); }},
      {"Gear/GearPanel/GearUp",
       [&] { return g.GEAR[3]->activeSelf() && !g.GEAR[2]->activeSelf(); }},
      {"Gear/GearPanel/GearDown", [&] { return g.GEAR[2]->activeSelf(); }},
      {"Indicators/IndicateLeft", [&] { return g.INDICATUR[2]->activeSelf(); }},
      {"Indicators/LeftLamp", [&] { return !g.INDICATUR[2]->activeSelf(); }},
      {"Indicators/IndicateRight", [&] { return g.INDICATUR[3]->activeSelf(); }},
      {"Indicators/RightLamp", [&] { return !g.INDICATUR[3]->activeSelf(); }},
      {"Lights/LightsOff",
       [&] { return g.headlight[0]->activeSelf() && !g.headlight[7]->activeSelf(); }},
      {"Lights/LightsOn",
       [&] { return !g.headlight[0]->activeSelf() && g.headlight[7]->activeSelf(); }},
      {"Horn", [&] { return g.horn->isPlaying(); }},
      {"Wipers/WiperIdle", [&] { return g.wiperbutton[scene_slots::kWiperRunning]->activeSelf(); }},
      {"InputChoice/Tilt", [&] { return prefs::getInt("MobileControl") == 2; }},
      {"InputChoice/Wheel", [&] { return prefs::getInt("MyControl") == 1; }},
      {"InputChoice/Buttons", [&] { return prefs::getInt("MyControl") == 0; }},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("VehicleCanvas/") + c.button;
    ASSERT_TRUE(world.tap(path)) << path;
    world.runFrames(1);
    EXPECT_TRUE(c.done()) << path;
  }
  EXPECT_EQ(world.ads().errors(), std::vector<std::string>{});
}

TEST(CockpitScene, ThePowerButtonsActOnTheVehicleInPlay) {
  for (int vehicle : {2, 3}) {
    GameplayWorld world(GameplayWorld::realScene());
    world.start(1, vehicle);
    const std::string name = world.gameplay().players[static_cast<std::size_t>(vehicle)]->name();
    ASSERT_TRUE(world.tap(name + "/PowerButtons/Power1")) << name;
    world.runFrames(1);
    const auto& controller = world.gameplay()
                                 .players[static_cast<std::size_t>(vehicle)]
                                 ->requireComponent<VehicleController>();
    EXPECT_EQ(controller.engineTorque(), 250) << name;
    for (int other = 0; other < 5; ++other) {
      if (other != vehicle) {
        EXPECT_FALSE(
            world.gameplay().players[static_cast<std::size_t>(other)]->activeInHierarchy());
      }
    }
  }
}

}  // namespace
}  // namespace mh
