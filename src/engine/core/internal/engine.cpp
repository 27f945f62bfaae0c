#include "engine/core/internal/engine.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/internal/activation.h"
#include "engine/core/internal/engine_types.h"
#include "engine/core/internal/guard.h"
#include "engine/core/internal/object_access.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/services/internal/prefs_store.h"

namespace mh::engine {
namespace {

Engine* gCurrent = nullptr;
std::atomic<std::thread::id> gMainThread{};
// Game-time comparisons allow for the rounding of summed 1/60 s steps.
constexpr double kTimeEpsilon = 1e-7;

int machineMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024LL * 1024));
}

template <class F>
void forEachIn(const std::vector<std::unique_ptr<GameObject>>& objects, const F& visit) {
  for (const auto& o : objects) {
    visit(*o);
    forEachIn(o->children(), visit);
  }
}

}  // namespace

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "mudhaul";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "mudhaul";
  return std::filesystem::current_path() / "mudhaul-data";
}

std::filesystem::path defaultAssetsDir() { return MUDHAUL_ASSETS_DIR; }

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  assert(!gCurrent && "one engine at a time");
  gCurrent = this;
  gMainThread = std::this_thread::get_id();
  registerEngineTypes(Registry::get());
  if (options_.assetsDir.empty()) options_.assetsDir = defaultAssetsDir();
  if (options_.dataDir.empty()) options_.dataDir = defaultDataDir();
  deviceMemoryMB_ = options_.deviceMemoryMB > 0 ? options_.deviceMemoryMB : machineMemoryMB();
  prefs_ = std::make_unique<PrefsStore>(options_.dataDir / "prefs.db");
  physics_ = std::make_unique<PhysicsWorld>();
  addSystem(*physics_);
  addSystem(*prefs_);  // retries the writes that could not land yet
}

Engine::~Engine() {
  for (EngineSystem* s : systems_) s->sceneUnloading();
  sequences_.clear();
  invokes_.clear();
  while (!roots_.empty()) {
    destroyNow(*roots_.back());
  }
  updates_.clear();
  materials_.clear();
  gCurrent = nullptr;
  gMainThread = std::thread::id();
}

Engine& Engine::current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

bool Engine::exists() noexcept { return gCurrent != nullptr; }

bool Engine::onMainThread() noexcept {
  return gMainThread.load() == std::this_thread::get_id() && gCurrent != nullptr;
}

void Engine::runFrames(int count) {
  for (int i = 0; i < count; ++i) runFrame();
}

void Engine::runFrame(double realDelta) {
  realDelta_ = realDelta;
  delta_ = static_cast<float>(realDelta * timeScale_);
  time_ += realDelta * timeScale_;
  ++frame_;

  drainMainThread();
  for (EngineSystem* s : systems_) s->frameStart();

  fixedAccumulator_ += realDelta * timeScale_;
  while (fixedAccumulator_ + kTimeEpsilon >= mh::time::kFixedStep) {
    fixedAccumulator_ -= mh::time::kFixedStep;
    fixedStep();
  }

  startAndUpdate();
  invokes_.runDue(time_ + kTimeEpsilon);
  sequences_.resumeDue(time_ + kTimeEpsilon, frame_);
  lateUpdate();
  for (EngineSystem* s : systems_) s->frameEnd();
  endOfFrame();
}

double Engine::fixedStepFraction() const noexcept {
  return std::clamp(fixedAccumulator_ / mh::time::kFixedStep, 0.0, 1.0);
}

void Engine::drainMainThread() {
  // Work posted after this look runs in the next frame, as if posted after the drain.
  if (!queued_.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(queueMutex_);
    work.swap(queue_);
    queued_.store(false, std::memory_order_relaxed);
  }
  for (auto& w : work) guarded(nullptr, "main-thread callback", w);
}

void Engine::fixedStep() {
  updates_.run(UpdateLists::List::fixed, "onFixedUpdate");
  for (EngineSystem* s : systems_) s->fixedStep(mh::time::kFixedStep);
}

void Engine::startAndUpdate() {
  updates_.runStarts();
  updates_.run(UpdateLists::List::update, "onUpdate");
}

void Engine::lateUpdate() { updates_.run(UpdateLists::List::late, "onLateUpdate"); }

void Engine::appPause(bool paused) {
  background_ = paused;
  for (EngineSystem* s : systems_) s->appPaused(paused);
  std::vector<Handle<Component>> targets;
  forEachObject([&](GameObject& o) {
    for (const auto& c : o.components())
      if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
  });
  for (auto& h : targets)
    if (Component* c = h.get()) guarded(c, "onAppPause", [&] { c->onAppPause(paused); });
}

void Engine::endOfFrame() {
  auto queued = std::move(destroyQueue_);
  destroyQueue_.clear();
  for (auto& h : queued)
    if (GameObject* o = h.get()) destroyNow(*o);
  scenes_.applyPending();
}

void Engine::queueDestroy(GameObject& object) { destroyQueue_.emplace_back(&object); }

void Engine::destroyNow(GameObject& object) {
  if (object.activeInHierarchy()) {
    // Deactivate through the normal path so components are disabled and sequences stop.
    const bool self = object.activeSelf();
    object.setActive(false);
    ObjectAccess::setActiveSelfRaw(object, self);
  }
  std::vector<Component*> dying;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    for (const auto& c : o.components()) dying.push_back(c.get());
    for (const auto& child : o.children()) collect(*child);
  };
  collect(object);
  for (Component* c : dying) {
    sequences_.stopAll(*c);
    if (ObjectAccess::state(*c).created) guarded(c, "onDestroy", [&] { c->onDestroy(); });
  }
  if (GameObject* p = object.parent()) {
    ObjectAccess::releaseChild(*p, object);  // the returned owner destroys the object here
  } else {
    releaseRoot(object);
  }
}

GameObject& Engine::addRoot(std::unique_ptr<GameObject> object) {
  GameObject& o = *object;
  ObjectAccess::setInScene(o, true);
  roots_.push_back(std::move(object));
  refreshActivation({&o});
  return o;
}

GameObject& Engine::createObject(std::string name) {
  return addRoot(std::make_unique<GameObject>(std::move(name)));
}

std::unique_ptr<GameObject> Engine::releaseRoot(GameObject& object) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  ObjectAccess::setInScene(*owned, false);
  return owned;
}

void Engine::adoptRoot(std::unique_ptr<GameObject> object) {
  ObjectAccess::setParentPointer(*object, nullptr);
  ObjectAccess::setInScene(*object, true);
  roots_.push_back(std::move(object));
}

void Engine::forEachObject(const std::function<void(GameObject&)>& visit) const {
  forEachIn(roots_, visit);
}

void Engine::replaceScene(LoadedScene scene, int buildIndex, std::string name) {
  for (EngineSystem* s : systems_) s->sceneUnloading();
  for (std::size_t i = roots_.size(); i-- > 0;) {
    if (i < roots_.size() && !roots_[i]->survivesLoads()) destroyNow(*roots_[i]);
  }
  materials_ = std::move(scene.materials);
  app_.sky = scene.sky;
  scenes_.setActive(buildIndex, std::move(name));

  // Every component of the new scene is created before any is enabled.
  std::vector<GameObject*> added;
  for (auto& r : scene.roots) {
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  for (GameObject* o : added) ObjectAccess::setInScene(*o, true);
  refreshActivation(added);
  for (EngineSystem* s : systems_) s->sceneLoaded();
}

void Engine::addSystem(EngineSystem& system) { systems_.push_back(&system); }

void Engine::removeSystem(EngineSystem& system) { std::erase(systems_, &system); }

void Engine::post(std::function<void()> work) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(work));
  queued_.store(true, std::memory_order_release);
}

}  // namespace mh::engine
