#pragma once
// The build list and scene loads: by name (letter case ignored) or by build index; a load
// asked during a frame takes effect at its end.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace mh::engine {

/// A scene read and validated, not yet in play.
struct LoadedScene {
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<std::unique_ptr<Material>> materials;
  Handle<Material> sky;
};

class SceneManager {
 public:
  struct Entry {
    std::string name;
    std::filesystem::path file;
  };

  /// Reads `assets/build.json`; false (logged) when it is missing or broken.
  bool readBuildList(const std::filesystem::path& assetsDir);
  void setBuildList(std::vector<Entry> entries) { build_ = std::move(entries); }
  [[nodiscard]] const std::vector<Entry>& buildList() const noexcept { return build_; }
  [[nodiscard]] std::optional<int> indexOf(std::string_view name) const noexcept;

  /// Asks for a load at the end of the frame; the last request of a frame wins.
  bool request(std::string_view name);
  bool request(int buildIndex);
  /// Carries out the pending request, if any: reads the file, and only when it is valid
  /// replaces the scene. False when there was nothing to do or the file was bad.
  bool applyPending();

  [[nodiscard]] int activeIndex() const noexcept { return active_; }
  [[nodiscard]] const std::string& activeName() const noexcept { return activeName_; }
  void setActive(int index, std::string name) {
    active_ = index;
    activeName_ = std::move(name);
  }
  [[nodiscard]] bool loadPending() const noexcept { return pending_.has_value(); }

 private:
  std::vector<Entry> build_;
  std::optional<int> pending_;
  int active_ = -1;
  std::string activeName_;
};

}  // namespace mh::engine
