// The game's sound: synthesising every clip at start (against its budget of half a second),
// and mixing a sound card's buffer of sixteen voices (against the buffer's own length, the
// time the audio thread has for it).
#include <benchmark/benchmark.h>

#include <vector>

#include "frontend/audio/audio_format.h"
#include "frontend/audio/clip_bank.h"
#include "frontend/audio/mix_renderer.h"

namespace mh {
namespace {

constexpr double kSynthesisBudget = 0.5;  // s at start
constexpr std::size_t kBufferFrames = 512;

void BM_ClipSynthesis(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    const frontend::ClipBank bank;
    seconds = bank.synthesisSeconds();
    benchmark::DoNotOptimize(bank.size());
  }
  state.counters["of_budget"] = seconds / kSynthesisBudget;
}
BENCHMARK(BM_ClipSynthesis)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MixBuffer(benchmark::State& state) {
  const std::string_view names[] = {"wiper", "horn", "coin", "engine_loop"};
  const frontend::ClipBank bank(names);
  frontend::MixRenderer renderer(bank);
  frontend::MixSnapshot snapshot;
  for (std::uint32_t id = 1; id <= 16; ++id) {
    frontend::SourceState s;
    s.id = id;
    s.clip = static_cast<int>(id % 4);
    s.loop = true;
    s.spatial = id % 2 == 0;
    s.position = {static_cast<float>(id), 0, 5};
    s.onVehicle = s.clip == bank.find("engine_loop");
    s.engineRunning = true;
    s.speed = 40;
    snapshot.sources.push_back(s);
  }
  renderer.follow(snapshot);
  std::vector<float> buffer(2 * kBufferFrames);
  for (auto _ : state) {
    renderer.render(buffer, false);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBufferFrames));
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(kBufferFrames) / frontend::kSampleRate,
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixBuffer);

}  // namespace
}  // namespace mh
