#include "engine/scene/internal/scene_manager.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/scene/internal/json_text.h"
#include "engine/scene/internal/scene_loader.h"

namespace mh::engine {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

/// Where a build-list entry's file is, or nothing with `error` set: entries name files inside
/// the assets folder (after following links), so that a build list cannot make the game read
/// or quote any other file.
std::optional<std::filesystem::path> entryFile(const std::filesystem::path& assetsDir,
                                               const std::string& file, std::string& error) {
  const std::filesystem::path relative(file);
  if (file.empty() || file.find('\0') != std::string::npos || relative.is_absolute() ||
      relative.has_root_name()) {
    error = "expected a path inside the assets folder, found \"" + log::excerpt(file) + "\"";
    return std::nullopt;
  }
  for (const auto& part : relative) {
    if (part == "..") {
      error = "\"" + log::excerpt(file) + "\" leaves the assets folder (it names \"..\")";
      return std::nullopt;
    }
  }
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(assetsDir, ec);
  const auto full =
      ec ? std::filesystem::path() : std::filesystem::weakly_canonical(root / relative, ec);
  const auto inside = full.lexically_relative(root);
  if (ec || inside.empty() || *inside.begin() == "..") {
    error = "\"" + log::excerpt(file) + "\" leads outside the assets folder";
    return std::nullopt;
  }
  return assetsDir / relative;
}

}  // namespace

bool SceneManager::readBuildList(const std::filesystem::path& assetsDir) {
  const auto file = assetsDir / "build.json";
  const std::string kShape = "expected {\"scenes\": [{\"name\": NAME, \"file\": PATH}, ...]}";
  std::string error;
  const auto doc = readJsonFile(file, error);
  if (!doc) {
    log::error(error + " (the build list)");
    return false;
  }
  if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
    log::error(file.string() + ": " + kShape);
    return false;
  }
  std::vector<Entry> entries;
  // One bad entry refuses the whole list: the build indices of the others would shift.
  const auto refuse = [&](const std::string& what) {
    log::error(file.string() + ": entry " + std::to_string(entries.size()) + ": " + what);
    return false;
  };
  for (const auto& s : (*doc)["scenes"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string()) {
      return refuse(kShape);
    }
    const auto path = entryFile(assetsDir, s["file"].get<std::string>(), error);
    if (!path) return refuse("file: " + error);
    entries.push_back({s["name"].get<std::string>(), *path});
  }
  build_ = std::move(entries);
  return true;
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
