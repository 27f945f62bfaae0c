#include "engine/scene/internal/scene_manager.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/internal/engine.h"
#include "engine/scene/internal/scene_loader.h"
#include "engine/core/log.h"

namespace mh::engine {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool SceneManager::readBuildList(const std::filesystem::path& assetsDir) {
  const auto file = assetsDir / "build.json";
  std::ifstream in(file);
  if (!in) {
    log::error(file.string() + ": the build list cannot be read");
    return false;
  }
  try {
    const auto doc = nlohmann::json::parse(in);
    std::vector<Entry> entries;
    for (const auto& s : doc.at("scenes")) {
      entries.push_back({s.at("name").get<std::string>(), assetsDir / s.at("file").get<std::string>()});
    }
    build_ = std::move(entries);
    return true;
  } catch (const std::exception& e) {
    log::error(file.string() + ": expected {\"scenes\": [{\"name\", \"file\"}]}: " + e.what());
    return false;
  }
}

std::optional<int> SceneManager::indexOf(std::string_view name) const noexcept {
  for (std::size_t i = 0; i < build_.size(); ++i)
    if (sameIgnoringCase(build_[i].name, name)) return static_cast<int>(i);
  return std::nullopt;
}

bool SceneManager::request(std::string_view name) {
  const auto index = indexOf(name);
  if (!index) {
    log::error("no scene named \"" + std::string(name) + "\" in the build list");
    return false;
  }
  pending_ = *index;
  return true;
}

bool SceneManager::request(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    log::error("no scene at build index " + std::to_string(buildIndex) + " (the build has " +
               std::to_string(build_.size()) + ")");
    return false;
  }
  pending_ = buildIndex;
  return true;
}

bool SceneManager::applyPending() {
  if (!pending_) return false;
  const int index = *pending_;
  pending_.reset();
  const Entry& entry = build_[static_cast<std::size_t>(index)];
  std::string error;
  auto scene = readSceneFile(entry.file, error);
  if (!scene) {
    log::error("scene \"" + entry.name + "\" not loaded: " + error);
    return false;
  }
  Engine::current().replaceScene(std::move(*scene), index, entry.name);
  return true;
}

}  // namespace mh::engine
