// The sound device through SDL: without one the game plays on silent; with SDL's dummy
// driver it opens and mixes into nothing; with its disk driver the mix SDL is handed is the
// game's.
#include "frontend/audio/internal/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "mix_fixture.h"

namespace mh {
namespace {

class SdlAudioDeviceTest : public test::MixFixture {
 protected:
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

TEST_F(SdlAudioDeviceTest, WithoutASoundDeviceTheGamePlaysOnSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  frontend::SdlAudioDevice device(mixer_);
  EXPECT_FALSE(device.open());
  const auto lines = log::recent();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const log::Line& l) {
    return l.text.find("the game plays on silent") != std::string::npos;
  }));
  EXPECT_TRUE(engine_.errors().empty()) << "no fault of the game";
  auto& s = source("wiper", 1, true);
  s.play();
  engine_.runSeconds(1);
  EXPECT_NEAR(s.playTime(), 1, 1e-6) << "the game ran on";
}

TEST_F(SdlAudioDeviceTest, TheDummyDriverOpensAndMixesIntoNothing) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  frontend::SdlAudioDevice device(mixer_);
  EXPECT_TRUE(device.open());
  EXPECT_EQ(device.driver(), "dummy");
  source("wiper", 1, true).play();
  engine_.runSeconds(0.5);
}

TEST_F(SdlAudioDeviceTest, TheDiskDriverWritesTheGamesMix) {
  const auto file = engine_.dir() / "mix.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  source("wiper", 1, true).play();
  engine_->runFrame();
  // SDL's thread writes in real time: the main thread runs frames until two laps and a bit
  // have been written, for at most ten seconds.
  constexpr double kLap = 1.2;
  const auto wanted = 2 * frontend::framesIn(0.2 + 2 * kLap) * sizeof(float);
  {
    frontend::SdlAudioDevice device(mixer_);
    ASSERT_TRUE(device.open());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code error;
    while (std::filesystem::file_size(file, error) < wanted &&
           std::chrono::steady_clock::now() < giveUp) {
      engine_->runFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  std::vector<float> written(std::filesystem::file_size(file) / sizeof(float));
  ASSERT_GE(written.size() * sizeof(float), wanted);
  std::ifstream(file, std::ios::binary)
      .read(reinterpret_cast<char*>(written.data()),
            static_cast<std::streamsize>(written.size() * sizeof(float)));
  const auto laps = std::span<const float>(written).subspan(2 * frontend::framesIn(0.2),
                                                            2 * frontend::framesIn(2 * kLap));
  const double clipRms = test::rms(clip("wiper").samples, 0);
  EXPECT_NEAR(test::rms(laps, 0), clipRms, 0.02 * clipRms);
  EXPECT_LE(test::peak(written), 1.0f);
}

}  // namespace
}  // namespace mh
