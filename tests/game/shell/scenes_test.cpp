// The shell's scene files: the build order, clean loads, the look of what a player sees, and
// garage data that agrees between the two garages and with the coin grants.
#include "engine/scene/scenes.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"
#include "shell_game.h"

namespace mh {
namespace {

const char* const kShellScenes[] = {"Splash", "MAINMENU", "Vehicalselection", "LevelSelection111"};

void forEachBelow(GameObject& o, const std::function<void(GameObject&)>& visit) {
  visit(o);
  for (const auto& c : o.children()) {
    forEachBelow(*c, visit);
  }
}

TEST(ShellScenes, TheBuildListRunsFromTheSplashToTheGameplayScene) {
  test::ShellGame game;
  std::vector<std::string> names;
  for (const auto& e : game->scenes().buildList()) {
    names.push_back(e.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Splash", "MAINMENU", "Vehicalselection",
                                             "LevelSelection111", "SampleScene 3"}));
}

TEST(ShellScenes, EachLoadsCleanlyAndEveryUiObjectIsPlacedOnTheScreen) {
  test::ShellGame game;
  for (const char* scene : kShellScenes) {
    game.open(scene);
    ASSERT_EQ(scenes::activeName(), scene);
    for (const auto& root : game->roots()) {
      forEachBelow(*root, [&](GameObject& o) {
        const bool ui = o.getComponent<Text>() || o.getComponent<Image>() ||
                        o.getComponent<Button>() || o.getComponent<Slider>();
        if (ui) {
          EXPECT_TRUE(o.getComponent<RectTransform>()) << scene << ": " << o.path();
        }
      });
    }
  }
  EXPECT_EQ(game.engine().errors(), std::vector<std::string>{});
}

// The main menu's play panel and the garage scene must offer the same vehicles, in the
// gameplay scene's order, at the same prices.
TEST(ShellScenes, BothGaragesOfferTheSameVehiclesAtPricesTheCoinGrantsCanReach) {
  test::ShellGame game;
  game.open("Vehicalselection");
  const auto prices = VehicleSelectionN::instance->VehiclePrice.items();
  game.open("MAINMENU");
  game.object("Canvas/PlayPanel").setActive(true);
  game->runFrame();
  ASSERT_TRUE(VehicleSelectionN::instance);
  EXPECT_EQ(VehicleSelectionN::instance->VehiclePrice.items(), prices);

  ASSERT_GE(prices.size(), 5u);
  EXPECT_EQ(prices[0], 0) << "the first vehicle is free";
  EXPECT_LE(prices[1], 3 * saved::kLevelGrant) << "the second after a few completed levels";
  for (std::size_t i = 1; i < prices.size(); ++i) {
    EXPECT_GT(prices[i], prices[i - 1]) << i;
  }
}

}  // namespace
}  // namespace mh
