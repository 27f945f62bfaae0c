#include "frontend/audio/internal/sdl_audio_device.h"

#include <SDL.h>

#include <span>

#include "engine/core/log.h"
#include "frontend/audio/audio_format.h"
#include "frontend/audio/mixer.h"

namespace mh::frontend {
namespace {

constexpr Uint16 kBufferFrames = 512;  // about 11 ms a callback: low latency, few wake-ups

}  // namespace

SdlAudioDevice::SdlAudioDevice(Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("sound: no audio (") + SDL_GetError() + "); the game plays on silent");
    return;
  }
  sdlAudioStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::pull;
  want.userdata = &mixer;
  // No changes allowed: SDL converts whatever the device wants from this.
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    log::info(std::string("sound: no sound device (") + SDL_GetError() +
              "); the game plays on silent");
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  log::info("sound: playing through " + driver_);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdlAudioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::pull(void* mixer, std::uint8_t* stream, int bytes) noexcept {
  auto* samples = reinterpret_cast<float*>(stream);
  static_cast<Mixer*>(mixer)->mix(
      std::span<float>(samples, static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace mh::frontend
