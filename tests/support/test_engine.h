#pragma once
// An engine for one test: a fresh data folder, the test assets, and helpers to step frames
// and read the log.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/internal/engine.h"
#include "engine/core/log.h"

namespace mh::test {

/// A folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }

 private:
  std::filesystem::path path_;
};

/// The object at this path of names from a scene root ("Canvas/MainPanel/Play"); of roots
/// with the same name, the last. Throws when there is none.
[[nodiscard]] GameObject& objectAt(const engine::Engine& engine, const std::string& path);

/// Registers a component class that only tests use: a test file names each of its classes
/// with one of these, beside the class.
template <class C>
struct TestType {
  explicit TestType(const char* name) { Registry::get().add<C>(name); }
};

/// An engine with the game's component classes registered.
class TestEngine {
 public:
  TestEngine();
  engine::Engine& operator*() noexcept { return *engine_; }
  engine::Engine* operator->() noexcept { return engine_.get(); }

  /// Runs frames until game time has advanced by `seconds`.
  void runSeconds(double seconds);
  /// Writes scenes as files and makes them the build list, in this order.
  void setBuild(const std::vector<std::pair<std::string, nlohmann::json>>& scenes);
  /// Loads the scene at once, as the start of the game does.
  void loadNow(const std::string& name);
  /// Error lines logged since this engine started.
  [[nodiscard]] std::vector<std::string> errors() const;
  [[nodiscard]] bool loggedError(const std::string& fragment) const;
  [[nodiscard]] const std::filesystem::path& dir() const noexcept { return dir_.path(); }

 private:
  TempDir dir_;
  unsigned long long logStart_ = 0;  // number of the last line before this engine
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace mh::test
