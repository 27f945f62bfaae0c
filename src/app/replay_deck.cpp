#include "app/replay_deck.h"

#include <utility>

#include "app/replay_code_hash.h"
#include "engine/scene/internal/scene_manager.h"
#include "game/hud/replay_offer.h"
#include "game/shell/saved_settings.h"

namespace mh::app {

std::string buildFingerprint(const std::filesystem::path& assetsDir) {
  engine::SceneManager scenes;
  if (scenes.readBuildList(assetsDir.empty() ? engine::defaultAssetsDir() : assetsDir)) {
    for (const auto& entry : scenes.buildList())
      if (entry.name == saved::kGameplay)
        return ReplayFile::fingerprint(gameCodeHash(), entry.file);
  }
  return ReplayFile::fingerprint(gameCodeHash(), {});
}

std::optional<Replay> ReplayDeck::readReplay(const Options& options, std::string& error) {
  if (options.replay.empty()) return std::nullopt;
  auto replay = ReplayFile::load(options.replay, buildFingerprint(options.assetsDir), error);
  if (replay) ReplayPlayer::choose(replay->start);
  return replay;
}

ReplayDeck::ReplayDeck(engine::Engine& engine, const std::filesystem::path& record,
                       std::optional<Replay> replay)
    : engine_(engine),
      player_(engine),
      recorder_(engine, buildFingerprint(engine.options().assetsDir), record) {
  engine_.addSystem(*this);
  if (replay) {
    recorder_.holdOff(true);
    player_.startNow(std::move(*replay));
  } else {
    recorder_.sceneLoaded();  // a first scene that is already the level (--scene)
  }
}

ReplayDeck::~ReplayDeck() {
  engine_.removeSystem(*this);
  recorder_.finish();
  ReplayOffer::available = false;
  ReplayOffer::requested = false;
}

void ReplayDeck::frameEnd() {
  // The run just driven, or the replay just watched.
  ReplayOffer::available = recorder_.recording() || player_.played();
  if (!ReplayOffer::requested) return;
  ReplayOffer::requested = false;
  auto run = recorder_.recording() ? recorder_.current() : std::optional(player_.replay());
  if (!run) return;
  engine_.post([this, replay = std::move(*run)]() mutable {
    player_.startWithLoad(std::move(replay));
    recorder_.holdOff(player_.active());
  });
}

void ReplayDeck::sceneUnloading() { recorder_.holdOff(player_.active()); }

}  // namespace mh::app
