#pragma once
// The engine: owns the scene, time, the frame loop, sequences, scheduled calls, the
// main-thread queue, the scene manager and the preference store. One exists at a time; the
// platform functions game code calls reach it through Engine::current().
//
// Frame order (runFrame):
//   1. the main-thread queue, then EngineSystem::frameStart;
//   2. fixed steps of 1/60 s of game time: onFixedUpdate, EngineSystem::fixedStep;
//   3. onStart for components not yet started, then onUpdate;
//   4. scheduled calls that are due, then sequences whose wait is over;
//   5. onLateUpdate, then EngineSystem::frameEnd (drawing);
//   6. end of frame: destroyed objects go, a requested scene load takes effect.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/internal/engine_system.h"
#include "engine/core/internal/invoke_scheduler.h"
#include "engine/core/internal/sequence_runner.h"
#include "engine/core/internal/update_lists.h"
#include "engine/render/material.h"
#include "engine/scene/internal/scene_manager.h"

namespace mh::engine {

class PhysicsWorld;
class PrefsStore;

struct EngineOptions {
  std::filesystem::path assetsDir;  ///< build.json and scenes/; empty: the build's own
  std::filesystem::path dataDir;    ///< saved settings, the consent decision, crash reports
  int deviceMemoryMB = 0;           ///< 0: the machine's own
  bool desktop = false;             ///< a window is open: links go to the desktop's handler
};

/// The default data folder: $XDG_DATA_HOME/mudhaul, else ~/.local/share/mudhaul.
[[nodiscard]] std::filesystem::path defaultDataDir();
/// The assets folder the build recorded.
[[nodiscard]] std::filesystem::path defaultAssetsDir();

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  [[nodiscard]] static Engine& current();
  [[nodiscard]] static bool exists() noexcept;
  /// Whether an engine runs and this is the thread that made it.
  [[nodiscard]] static bool onMainThread() noexcept;
  [[nodiscard]] const EngineOptions& options() const noexcept { return options_; }

  // --- running -----------------------------------------------------------------------------
  /// One frame: `realDelta` s of real time (headless: exactly 1/60 s).
  void runFrame(double realDelta = 1.0 / 60.0);
  void runFrames(int count);
  /// The app goes to the background (true) or returns (false): onAppPause on every enabled
  /// component.
  void appPause(bool paused);
  /// Whether the app was last told it went to the background (and not yet back).
  [[nodiscard]] bool inBackground() const noexcept { return background_; }
  /// While held (a replay plays the recorded ones instead), the player's own taps, keys,
  /// controllers and focus changes reach nothing in the game.
  void holdPlayerInput(bool held) noexcept { playerInputHeld_ = held; }
  [[nodiscard]] bool playerInputHeld() const noexcept { return playerInputHeld_; }

  // --- the scene ---------------------------------------------------------------------------
  /// Root objects of the active scene and those that survive loads, in scene order.
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& roots() const noexcept {
    return roots_;
  }
  /// Adds a root object built outside the scene and activates it.
  GameObject& addRoot(std::unique_ptr<GameObject> object);
  /// A new, empty, active root object.
  GameObject& createObject(std::string name);
  std::unique_ptr<GameObject> releaseRoot(GameObject& object);
  void adoptRoot(std::unique_ptr<GameObject> object);
  /// Every object of the scene, depth first in scene order.
  void forEachObject(const std::function<void(GameObject&)>& visit) const;
  [[nodiscard]] SceneManager& scenes() noexcept { return scenes_; }
  /// Replaces the scene now (the end-of-frame step of a load).
  void replaceScene(LoadedScene scene, int buildIndex, std::string name);

  // --- subsystems ----------------------------------------------------------------------------
  void addSystem(EngineSystem& system);
  void removeSystem(EngineSystem& system);
  [[nodiscard]] SequenceRunner& sequences() noexcept { return sequences_; }
  [[nodiscard]] InvokeScheduler& invokes() noexcept { return invokes_; }
  [[nodiscard]] UpdateLists& updateLists() noexcept { return updates_; }
  [[nodiscard]] PrefsStore& prefs() noexcept { return *prefs_; }
  [[nodiscard]] PhysicsWorld& physics() noexcept { return *physics_; }
  void post(std::function<void()> work);
  void queueDestroy(GameObject& object);

  // --- time ----------------------------------------------------------------------------------
  [[nodiscard]] double time() const noexcept { return time_; }
  [[nodiscard]] float deltaTime() const noexcept { return delta_; }
  /// The real time the running (or last) frame was given, s, before the time scale.
  [[nodiscard]] double realDeltaTime() const noexcept { return realDelta_; }
  [[nodiscard]] float timeScale() const noexcept { return timeScale_; }
  void setTimeScale(float scale) noexcept { timeScale_ = scale > 0 ? scale : 0; }
  [[nodiscard]] long long frameCount() const noexcept { return frame_; }
  /// How far game time has gone past the last fixed step, as a part of a step, 0..1: where
  /// a drawn frame stands between the poses of the last two steps.
  [[nodiscard]] double fixedStepFraction() const noexcept;
  /// Game time not yet taken by a fixed step, s (0 up to one step).
  [[nodiscard]] double fixedStepBacklog() const noexcept { return fixedAccumulator_; }
  /// Sets the clock between frames, as a replay found it when its run began: game time, s,
  /// and the time not yet taken by a fixed step, s.
  void setClock(double time, double fixedStepBacklog) noexcept {
    time_ = time;
    fixedAccumulator_ = fixedStepBacklog;
  }

  // --- app state ------------------------------------------------------------------------------
  struct AppState {
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    int sleepTimeout = 0;  // s; app::kNeverSleep for never
    float listenerVolume = 1;
    Handle<Material> sky;
  };
  [[nodiscard]] AppState& app() noexcept { return app_; }
  [[nodiscard]] int deviceMemoryMB() const noexcept { return deviceMemoryMB_; }

 private:
  void drainMainThread();
  void fixedStep();
  void startAndUpdate();
  void lateUpdate();
  void endOfFrame();
  void destroyNow(GameObject& object);

  EngineOptions options_;
  int deviceMemoryMB_ = 0;
  double time_ = 0;
  float delta_ = 0;
  double realDelta_ = 0;
  bool background_ = false;
  bool playerInputHeld_ = false;
  float timeScale_ = 1;
  double fixedAccumulator_ = 0;
  long long frame_ = 0;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<Material>> materials_;  // the active scene's
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<EngineSystem*> systems_;
  UpdateLists updates_;
  SequenceRunner sequences_;
  InvokeScheduler invokes_;
  SceneManager scenes_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<PhysicsWorld> physics_;  // the world of what is in play; always there
  AppState app_;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  // Set under the mutex while queue_ holds work: most frames find it empty without locking.
  std::atomic<bool> queued_{false};
};

}  // namespace mh::engine
