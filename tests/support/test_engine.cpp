#include "support/test_engine.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace mh::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("mudhaul-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::all, ec);
  std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine() {
  log::setEcho(false);
  engine::EngineOptions o;
  o.assetsDir = dir_.path() / "assets";
  o.dataDir = dir_.path() / "data";
  const auto before = log::recent();
  logStart_ = before.empty() ? 0 : before.back().number;
  engine_ = std::make_unique<engine::Engine>(o);
}

void TestEngine::runSeconds(double seconds) {
  const double end = engine_->time() + seconds - 1e-9;
  while (engine_->time() < end) engine_->runFrame();
}

void TestEngine::setBuild(const std::vector<std::pair<std::string, nlohmann::json>>& scenes) {
  std::vector<engine::SceneManager::Entry> entries;
  std::filesystem::create_directories(dir_.path() / "assets" / "scenes");
  for (const auto& [name, doc] : scenes) {
    const auto file = dir_.path() / "assets" / "scenes" / (name + ".json");
    std::ofstream(file) << doc.dump(2);
    entries.push_back({name, file});
  }
  engine_->scenes().setBuildList(std::move(entries));
}

void TestEngine::loadNow(const std::string& name) {
  engine_->scenes().request(name);
  engine_->scenes().applyPending();
}

std::vector<std::string> TestEngine::errors() const {
  std::vector<std::string> out;
  for (const auto& line : log::recent())
    if (line.number > logStart_ && line.level == log::Level::error) out.push_back(line.text);
  return out;
}

bool TestEngine::loggedError(const std::string& fragment) const {
  for (const auto& e : errors())
    if (e.find(fragment) != std::string::npos) return true;
  return false;
}

GameObject& objectAt(const engine::Engine& engine, const std::string& path) {
  GameObject* at = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    GameObject* next = nullptr;
    if (!at) {
      for (const auto& r : engine.roots())
        if (r->name() == name) next = r.get();
    } else {
      next = at->findChild(name);
    }
    if (!next) throw std::runtime_error("no object at \"" + path + "\" (stopped at " + name + ")");
    at = next;
    start = end + 1;
  }
  return *at;
}

}  // namespace mh::test
