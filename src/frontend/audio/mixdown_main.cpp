// mudhaul-mixdown: plays the game headless under the automation driver, with its sound, and
// records the sound, so that it can be measured without a sound card.
//
//   mudhaul-mixdown OUT.wav [game options] < commands
//       mixes each frame's sound (1/60 s: 800 frames) as the frame ends and writes it to
//       OUT.wav (32-bit float stereo, 48 kHz).
//   mudhaul-mixdown --device [game options] < commands
//       plays through SDL's sound device instead, frames paced to the wall clock
//       (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE records what SDL is handed).
//   mudhaul-mixdown --clips DIR
//       writes every synthesised clip to DIR/NAME.wav and says how long the synthesis took.
//
// Commands are the driver's JSON lines (README.md); the game starts at build index 0, or at
// --scene. The replies go to standard output; a summary of the sound to standard error.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/driver/automation_driver.h"
#include "app/game_start.h"
#include "app/options.h"
#include "frontend/audio/audio_format.h"
#include "frontend/audio/camera_listener.h"
#include "frontend/audio/clip_bank.h"
#include "frontend/audio/game_audio.h"
#include "frontend/audio/mixer.h"
#include "frontend/audio/wav_writer.h"

namespace {

using namespace mh;
using namespace mh::frontend;

constexpr std::size_t kFramesPerGameFrame = kSampleRate / 60;

// Records the mix frame by frame, after the mixer has taken the frame's snapshot.
class Recorder final : public engine::EngineSystem {
 public:
  Recorder(Mixer& mixer, WavWriter& out) : mixer_(mixer), out_(out) {}
  void frameEnd() override {
    mixer_.mix(buffer_);
    out_.write(buffer_);
    for (float s : buffer_) {
      peak_ = std::max(peak_, std::fabs(s));
      sumSquares_ += static_cast<double>(s) * s;
    }
    samples_ += buffer_.size();
  }
  void summarise() const {
    const double rms = samples_ ? std::sqrt(sumSquares_ / static_cast<double>(samples_)) : 0;
    std::fprintf(stderr, "mixdown: %.2f s of sound, peak %.3f (%.1f dBFS), RMS %.4f (%.1f dBFS)\n",
                 static_cast<double>(samples_) / kChannels / kSampleRate, peak_,
                 20 * std::log10(std::max(peak_, 1e-9f)), rms,
                 20 * std::log10(std::max(rms, 1e-9)));
  }

 private:
  Mixer& mixer_;
  WavWriter& out_;
  std::vector<float> buffer_ = std::vector<float>(kFramesPerGameFrame * kChannels);
  float peak_ = 0;
  double sumSquares_ = 0;
  std::size_t samples_ = 0;
};

// Holds each frame back until the wall clock has caught up with it, as a window's vsync
// would, so a sound device hears the game at its own pace.
class Pacer final : public engine::EngineSystem {
 public:
  void frameEnd() override {
    next_ += std::chrono::microseconds(1000000 / 60);
    std::this_thread::sleep_until(next_);
  }

 private:
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

int writeClips(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const ClipBank clips;
  for (int i = 0; i < clips.size(); ++i) {
    const Clip& clip = clips.clip(i);
    WavWriter out(dir / (clip.name + ".wav"));
    out.write(clip.samples);
    if (!out.ok()) {
      std::fprintf(stderr, "mixdown: cannot write %s\n", (dir / clip.name).c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "mixdown: %d clips synthesised in %.3f s\n", clips.size(),
               clips.synthesisSeconds());
  return clips.missing().empty() ? 0 : 1;
}

// The driver's loop, as `mudhaul --automate` runs it.
void drive(app::Game& game) {
  game.engine->runFrame();
  app::AutomationDriver driver(*game.engine, game.ads.get());
  std::string line;
  while (!driver.quitting() && std::getline(std::cin, line)) std::puts(driver.handle(line).c_str());
}

// Plays through SDL's device at the wall clock's pace.
int playThroughDevice(app::Game& game) {
  GameAudio audio(*game.engine);
  Pacer pacer;
  game.engine->addSystem(pacer);
  drive(game);
  game.engine->removeSystem(pacer);
  return 0;
}

// Mixes each frame's sound as the frame ends and writes it to `file`.
int recordToFile(app::Game& game, const std::filesystem::path& file) {
  WavWriter out(file);
  if (!out.ok()) {
    std::fprintf(stderr, "mudhaul-mixdown: cannot write %s\n", file.c_str());
    return 1;
  }
  const ClipBank clips;
  Mixer mixer(*game.engine, clips);
  CameraListener listener(*game.engine, mixer);
  Recorder recorder(mixer, out);
  // In this order each frame: the listener moves, the mixer takes its snapshot, the
  // recorder mixes it.
  const std::initializer_list<engine::EngineSystem*> systems = {&listener, &mixer, &recorder};
  for (engine::EngineSystem* s : systems) game.engine->addSystem(*s);
  drive(game);
  for (engine::EngineSystem* s : systems) game.engine->removeSystem(*s);
  recorder.summarise();
  return out.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--clips") return writeClips(args[1]);
  if (args.empty()) {
    std::fputs(
        "usage: mudhaul-mixdown OUT.wav|--device [game options] < commands\n"
        "       mudhaul-mixdown --clips DIR\n",
        stderr);
    return 2;
  }
  const std::string target = args.front();
  args.erase(args.begin());
  std::string error;
  const auto options = app::parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "mudhaul-mixdown: %s\n", error.c_str());
    return 2;
  }
  auto game = app::startGame(*options);
  if (!game) return 1;
  return target == "--device" ? playThroughDevice(*game) : recordToFile(*game, target);
}
