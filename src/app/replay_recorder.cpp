#include "app/replay_recorder.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/gameplay/gameplay.h"
#include "game/gameplay/timer.h"
#include "game/hud/objective.h"
#include "game/hud/replay_offer.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh::app {
namespace {

// A button as a replay finds it again: its root's name, then child indices. Names below the
// root may repeat among siblings; indices do not.
std::string buttonPath(const GameObject& object) {
  const GameObject* parent = object.parent();
  if (!parent) return object.name();
  int index = 0;
  while (parent->children()[static_cast<std::size_t>(index)].get() != &object) ++index;
  return buttonPath(*parent) + "/" + std::to_string(index);
}

}  // namespace

ReplayRecorder::ReplayRecorder(engine::Engine& engine, std::string build,
                               std::filesystem::path file)
    : engine_(engine), build_(std::move(build)), file_(std::move(file)) {
  Button::clickWatcher = [this](const Button& b) {
    if (b.gameObject().getComponent<ReplayOffer>()) return;  // asks for a replay of this run
    heard({ReplayEvent::Kind::click, buttonPath(b.gameObject())});
  };
  engine_.addSystem(*this);
}

ReplayRecorder::~ReplayRecorder() {
  engine_.removeSystem(*this);
  Button::clickWatcher = nullptr;
}

std::optional<ReplayOutcome> ReplayRecorder::outcomeNow() {
  const Gameplay* g = Gameplay::instance.get();
  const GameObject* vehicle = hud::drivenVehicle();
  if (!g || !vehicle) return std::nullopt;
  ReplayOutcome o;
  o.completed = g->panels[Gameplay::kCompletionPanel]->activeSelf();
  o.time = timer::instance ? timer::instance->timeTaken : 0;
  o.position = vehicle->position();
  return o;
}

std::optional<Replay> ReplayRecorder::current() const {
  if (!run_) return std::nullopt;
  Replay r = *run_;
  // What came since the last frame came after it: a replay makes it there, before its end.
  if (!r.frames.empty())
    for (const auto& [event, in] : events_) r.frames.back().after.push_back(event);
  r.outcome = outcomeNow();
  return r;
}

void ReplayRecorder::heard(ReplayEvent event) {
  if (run_) events_.emplace_back(std::move(event), engine_.frameCount());
}

void ReplayRecorder::appPaused(bool paused) {
  heard({paused ? ReplayEvent::Kind::background : ReplayEvent::Kind::foreground, {}});
}

void ReplayRecorder::finish() {
  if (!run_) return;
  const auto run = current();
  run_.reset();
  events_.clear();
  std::string error;
  if (file_.empty()) return;
  if (ReplayFile::save(file_, *run, error))
    log::info("replay: " + std::to_string(run->frames.size()) + " frames written to " +
              file_.string());
  else
    log::error("replay: " + error);
}

void ReplayRecorder::frameStart() {
  if (!run_) return;
  ReplayFrame frame;
  frame.delta = engine_.realDeltaTime();
  frame.held = controls::held();
  // The window's input step (clicks, focus) runs earlier in this frame; a script between
  // frames.
  const long long now = engine_.frameCount();
  ReplayFrame* before = run_->frames.empty() ? nullptr : &run_->frames.back();
  for (auto& [event, in] : std::exchange(events_, {}))
    (in < now && before ? before->after : frame.during).push_back(std::move(event));
  run_->frames.push_back(std::move(frame));
}

void ReplayRecorder::sceneUnloading() { finish(); }

void ReplayRecorder::sceneLoaded() {
  if (heldOff_) return;
  if (engine_.scenes().activeIndex() != engine_.scenes().indexOf(saved::kGameplay)) return;
  Replay r;
  r.build = build_;
  r.start.level = LevelSelection::LevelNo;
  r.start.vehicle = VehicleSelectionN::_index;
  r.start.mode = controls::mode();
  r.start.time = engine_.time();
  r.start.backlog = engine_.fixedStepBacklog();
  r.start.timeScale = engine_.timeScale();
  r.start.playUnfocused = saved::isSet(saved::kPlayUnfocused);
  run_ = std::move(r);
  events_.clear();
}

}  // namespace mh::app
