#include "app/replay_player.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/internal/prefs_store.h"
#include "engine/services/prefs.h"
#include "engine/ui/button.h"
#include "game/shell/level_selection.h"
#include "game/shell/saved_settings.h"
#include "game/shell/vehicle_selection_n.h"

namespace mh::app {

ReplayPlayer::ReplayPlayer(engine::Engine& engine) : engine_(engine) { engine_.addSystem(*this); }

ReplayPlayer::~ReplayPlayer() {
  if (active()) engine_.prefs().resumeSaving();
  engine_.holdPlayerInput(false);
  engine_.removeSystem(*this);
}

void ReplayPlayer::choose(const ReplayStart& start) {
  LevelSelection::LevelNo = start.level;
  VehicleSelectionN::_index = start.vehicle;
  controls::setMode(start.mode);
}

void ReplayPlayer::holdSaving() {
  engine_.prefs().resumeSaving();  // what an earlier replay changed goes
  engine_.prefs().holdSaving();
}

void ReplayPlayer::startWithLoad(Replay replay) {
  replay_ = std::move(replay);
  next_ = 0;
  holdSaving();  // the level's loading writes nothing either
  choose(replay_.start);
  stage_ = engine_.scenes().request(saved::kGameplay) ? Stage::loading : Stage::none;
  if (stage_ == Stage::none) engine_.prefs().resumeSaving();
}

void ReplayPlayer::startNow(Replay replay) {
  replay_ = std::move(replay);
  holdSaving();
  begin();
}

void ReplayPlayer::begin() {
  stage_ = Stage::playing;
  next_ = 0;
  engine_.holdPlayerInput(true);
  clockBefore_ = engine_.time();
  engine_.setClock(replay_.start.time, replay_.start.backlog);
  engine_.setTimeScale(replay_.start.timeScale);
  // The run's own setting while it plays, on the copy of the saved data.
  prefs::setInt(saved::kPlayUnfocused, replay_.start.playUnfocused ? 1 : 0);
  controls::releaseAll();
  log::info("replay: level " + std::to_string(replay_.start.level + 1) + ", " +
            std::to_string(replay_.frames.size()) + " frames");
  if (replay_.frames.empty()) end();
}

void ReplayPlayer::end() {
  stage_ = Stage::played;
  engine_.holdPlayerInput(false);
  controls::releaseAll();
  const double took = engine_.time() - replay_.start.time;
  engine_.setClock(std::max(engine_.time(), clockBefore_ + took), engine_.fixedStepBacklog());
  log::info("replay: played to its end");
}

double ReplayPlayer::nextDelta(double real) const noexcept {
  return playing() ? replay_.frames[next_].delta : real;
}

void ReplayPlayer::frameStart() {
  if (!playing()) return;
  const ReplayFrame& frame = replay_.frames[next_];
  controls::hold(frame.held);
  for (const ReplayEvent& e : frame.during) play(e);
}

void ReplayPlayer::frameEnd() {
  if (!playing()) return;
  const ReplayFrame& frame = replay_.frames[next_];
  for (const ReplayEvent& e : frame.after) play(e);
  if (++next_ == replay_.frames.size()) end();
}

void ReplayPlayer::sceneUnloading() {
  // The unload before the replay's level is its way in; any other leaves it.
  if (stage_ == Stage::loading || stage_ == Stage::none) return;
  if (playing()) log::info("replay: its level was left before its end");
  stage_ = Stage::none;
  engine_.holdPlayerInput(false);
  engine_.prefs().resumeSaving();
}

void ReplayPlayer::sceneLoaded() {
  if (stage_ == Stage::loading) begin();
}

void ReplayPlayer::play(const ReplayEvent& event) {
  if (event.kind == ReplayEvent::Kind::click)
    click(event.button);
  else
    engine_.appPause(event.kind == ReplayEvent::Kind::background);
}

void ReplayPlayer::click(const std::string& path) {
  // The root by name, then children by index (as the recorder wrote it).
  const std::size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  GameObject* object = nullptr;
  for (const auto& r : engine_.roots()) {
    if (r->name() == root) {
      object = r.get();
      break;
    }
  }
  for (std::size_t at = slash; object && at != std::string::npos;) {
    const std::size_t end = path.find('/', at + 1);
    const std::string_view part = std::string_view(path).substr(at + 1, end - at - 1);
    int index = -1;
    std::from_chars(part.data(), part.data() + part.size(), index);
    object = index >= 0 && index < object->childCount() ? &object->child(index) : nullptr;
    at = end;
  }
  Button* button = object ? object->getComponent<Button>() : nullptr;
  if (!button || !button->click())
    log::error("replay: frame " + std::to_string(next_) + ": the button " + path +
               " is not there to click; the replay goes its own way from here");
}

}  // namespace mh::app
