// The preference store: a read from memory against a plain hash map, one durable write, and
// what the frame loop's retry costs a frame while nothing waits against an empty call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/internal/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using mh::engine::PrefsStore;

// A fresh temporary folder, removed with everything in it when it goes.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "mudhaul-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  [[nodiscard]] const fs::path& path() const noexcept { return path_; }

 private:
  fs::path path_;  // the folder; empty if it could not be made
};

// Every key a played-through game holds: settings, flags, 16 vehicles, 25 levels.
std::vector<std::string> gameKeys() {
  std::vector<std::string> keys = {"TotalCash", "Volume",    "musicVolume",  "Once1",
                                   "accept",    "MyControl", "MobileControl"};
  for (int i = 0; i < 16; ++i) keys.push_back("Vehicle" + std::to_string(i));
  for (int i = 0; i < 25; ++i) keys.push_back("level" + std::to_string(i));
  return keys;
}

// What the game reads in a frame or a menu refresh; "level30" was never written.
const std::vector<std::string> kReadKeys = {
    "TotalCash", "Volume",  "musicVolume", "Vehicle3",  "level4", "Once1",   "accept",
    "Vehicle0",  "level12", "Vehicle11",   "MyControl", "level0", "level24", "level30",
};

void BM_PrefsRead(benchmark::State& state) {
  mh::log::setEcho(false);
  const TempFolder folder;
  PrefsStore store(folder.path() / "prefs.db");
  int value = 0;
  for (const std::string& key : gameKeys()) store.setInt(key, ++value);
  const std::vector<std::string_view> keys(kReadKeys.begin(), kReadKeys.end());
  for (auto _ : state) {
    for (const std::string_view key : keys) benchmark::DoNotOptimize(store.getInt(key));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_PrefsRead);

// The fairest plain map: std::string keys, looked up with keys built beforehand.
void BM_PrefsRead_baseline(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  int value = 0;
  for (const std::string& key : gameKeys()) map.emplace(key, ++value);
  const std::vector<std::string> keys = kReadKeys;
  for (auto _ : state) {
    for (const std::string& key : keys) {
      const auto it = map.find(key);
      benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_PrefsRead_baseline);

// One setInt, committed to the database before it returns. Besides the mean per repetition,
// reports the median of the single calls' latencies (median_us).
void BM_PrefsWrite(benchmark::State& state) {
  mh::log::setEcho(false);
  const TempFolder folder;
  PrefsStore store(folder.path() / "prefs.db");
  for (const std::string& key : gameKeys()) store.setInt(key, 1);
  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(state.max_iterations));
  int cash = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store.setInt("TotalCash", cash += 500);
    latencies.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  if (!latencies.empty()) {
    const auto middle = latencies.begin() + static_cast<std::ptrdiff_t>(latencies.size() / 2);
    std::nth_element(latencies.begin(), middle, latencies.end());
    state.counters["median_us"] = *middle;
  }
}
BENCHMARK(BM_PrefsWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The store's turn in every frame with every write on disk: it must stay a check of a flag.
void BM_PrefsFrameNothingPending(benchmark::State& state) {
  mh::log::setEcho(false);
  const TempFolder folder;
  PrefsStore store(folder.path() / "prefs.db");
  for (const std::string& key : gameKeys()) store.setInt(key, 1);
  mh::engine::EngineSystem& system = store;
  for (auto _ : state) {
    system.frameEnd();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PrefsFrameNothingPending);

// An engine system that does nothing, called the same way.
void BM_PrefsFrameNothingPending_baseline(benchmark::State& state) {
  struct Idle final : mh::engine::EngineSystem {};
  Idle idle;
  mh::engine::EngineSystem& system = idle;
  for (auto _ : state) {
    system.frameEnd();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PrefsFrameNothingPending_baseline);

}  // namespace
