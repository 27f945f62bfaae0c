#pragma once
// A subsystem the frame loop drives (physics, the simulated SDKs, the front-end).

namespace mh::engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Each frame, right after the main-thread queue ran.
  virtual void frameStart() {}
  /// Each fixed step, after the components' onFixedUpdate (physics steps and reports
  /// trigger events here).
  virtual void fixedStep(double /*dt*/) {}
  /// Each frame after onLateUpdate (drawing).
  virtual void frameEnd() {}
  /// Before a scene load replaces the scene.
  virtual void sceneUnloading() {}
  /// After a loaded scene's objects were created and enabled.
  virtual void sceneLoaded() {}
  /// The app goes to the background (true) or comes back (Engine::appPause), whenever that is
  /// told, in a frame or between two; before any component hears of it.
  virtual void appPaused(bool /*paused*/) {}
};

}  // namespace mh::engine
