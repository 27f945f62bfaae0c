#include "game/ads/ads_world.h"

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace mh::test {

AdsWorld::AdsWorld(int deviceMemoryMB) {
  log::setEcho(false);
  const auto before = log::recent();
  logStart_ = before.empty() ? 0 : before.back().number;
  engine::EngineOptions options;
  options.assetsDir = dir_.path() / "assets";
  options.dataDir = dir_.path() / "data";
  options.deviceMemoryMB = deviceMemoryMB;
  engine_ = std::make_unique<engine::Engine>(options);
  network_ = std::make_unique<engine::SimulatedAdNetwork>(*engine_);
  network_->makeCurrent();
  consent_ = std::make_unique<engine::SimulatedConsent>(options.dataDir);
  consent_->makeCurrent();
  appServices_ = std::make_unique<engine::SimulatedAppServices>();
  appServices_->makeCurrent();
}

AdsWorld::~AdsWorld() {
  appServices_.reset();
  consent_.reset();
  network_.reset();
  engine_.reset();
}

AdsManager& AdsWorld::makeManager(const std::function<void(AdsManager&)>& configure) {
  GameObject& object = engine_->createObject("Ads");
  AdsManager& manager = object.addComponent<AdsManager>();
  if (configure) configure(manager);
  return manager;
}

void AdsWorld::runSeconds(double seconds) {
  const double end = engine_->time() + seconds - 1e-9;
  while (engine_->time() < end) engine_->runFrame();
}

bool AdsWorld::runUntil(const std::function<bool()>& done, double seconds) {
  const double end = engine_->time() + seconds;
  while (!done() && engine_->time() < end) engine_->runFrame();
  return done();
}

void AdsWorld::setBuild(const std::vector<std::pair<std::string, nlohmann::json>>& scenes) {
  std::vector<engine::SceneManager::Entry> entries;
  const auto folder = dir_.path() / "assets" / "scenes";
  std::filesystem::create_directories(folder);
  for (const auto& [name, doc] : scenes) {
    const auto file = folder / (name + ".json");
    std::ofstream(file) << doc.dump(2);
    entries.push_back({name, file});
  }
  engine_->scenes().setBuildList(std::move(entries));
}

void AdsWorld::loadNow(const std::string& name) {
  engine_->scenes().request(name);
  engine_->scenes().applyPending();
}

std::vector<engine::RecordedAdCall> AdsWorld::calls(std::optional<engine::AdCall> call,
                                                    std::optional<ads::Format> format,
                                                    double since) const {
  engine::AdCallFilter filter;
  filter.call = call;
  filter.format = format;
  filter.since = since;
  return network_->calls(filter);
}

std::vector<std::string> AdsWorld::units(std::optional<engine::AdCall> call,
                                         std::optional<ads::Format> format, double since) const {
  std::vector<std::string> out;
  for (const auto& c : calls(call, format, since)) out.push_back(c.adUnit);
  return out;
}

std::vector<std::string> AdsWorld::errors() const {
  std::vector<std::string> out;
  for (const auto& line : log::recent())
    if (line.number > logStart_ && line.level == log::Level::error) out.push_back(line.text);
  return out;
}

bool AdsWorld::loggedError(const std::string& fragment) const {
  for (const auto& e : errors())
    if (e.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace mh::test
