#pragma once
// A gameplay scene in a test engine with the simulated ad network and a live ad manager: the
// small level fixture (three vehicles, three levels, every object the level controller
// switches) or the game's real gameplay scene, a main menu to leave to, and helpers to start
// a level, reach objects by path and read what the level asked of the ad network.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/ads/ads_world.h"
#include "game/gameplay/gameplay.h"

namespace mh::test {

class GameplayWorld {
 public:
  /// The build list: "MainMenu" (index 0, a stand-in), then `gameplayScene` as "SampleScene 3".
  explicit GameplayWorld(const nlohmann::json& gameplayScene = levelFixture());
  /// Gives the menus' choice of level and vehicle back its process-start value (0, 0), so
  /// that later tests start from a fresh process's statics.
  ~GameplayWorld();
  GameplayWorld(const GameplayWorld&) = delete;
  GameplayWorld& operator=(const GameplayWorld&) = delete;

  /// The fixture under tests/assets/gameplay. Its vehicles are stand-ins of its own, not the
  /// garage's: the level controller's tests keep to what they place, whatever the garage holds.
  [[nodiscard]] static nlohmann::json levelFixture();
  /// The game's own gameplay scene.
  [[nodiscard]] static nlohmann::json realScene();

  /// Chooses the level and vehicle as the menus do and loads the gameplay scene; its
  /// components are created but have not started.
  void load(int level, int vehicle);
  /// The first frame: the level starts.
  void runFirstFrame() { ads_.runFrames(1); }
  /// load, then the first frame.
  void start(int level, int vehicle) {
    load(level, vehicle);
    runFirstFrame();
  }

  AdsWorld& ads() noexcept { return ads_; }
  void runFrames(int count) { ads_.runFrames(count); }
  void runSeconds(double seconds) { ads_.runSeconds(seconds); }
  [[nodiscard]] double now() const { return ads_.now(); }

  /// The live level controller (the test fails when there is none).
  [[nodiscard]] Gameplay& gameplay();
  /// The object at this path of names from a scene root ("Canvas/Skip").
  [[nodiscard]] GameObject& object(const std::string& path);
  /// Taps the button at this path as a player would; false when it ignored the tap.
  bool tap(const std::string& path);

  /// Banner calls since `since`, each "load SIZE POSITION", "show POSITION" or "hide POSITION".
  [[nodiscard]] std::vector<std::string> bannerCalls(double since) const;
  /// Interstitials requested since `since`. Each request with none ready reloads the five
  /// interstitial slots over the next 2.5 s, so this first lets 3 s of game time pass.
  [[nodiscard]] int interstitialRequestsSince(double since);

 private:
  AdsWorld ads_;
};

void expectNear(const Vec3& actual, const Vec3& expected, const char* what);
/// Same orientation (a quaternion and its negation are the same rotation).
void expectSameRotation(const Quat& actual, const Quat& expected, const char* what);

}  // namespace mh::test
