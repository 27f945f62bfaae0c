#pragma once
// The SDL adapter of the sound: opens the system's sound device for float stereo at 48 kHz
// and has SDL's audio thread pull the mix from the Mixer. SDL_AUDIODRIVER chooses the driver
// as SDL documents it ("dummy" mixes into nothing, "disk" writes the mix to the file
// SDL_DISKAUDIOFILE names). Without a device, the game plays on silent: that is said once in
// the log (as information: a machine without sound is no fault of the game) and the device
// stays closed.
//
// This adapter implements: opening and closing the device, and the callback; nothing of the
// game's sound is decided here.

#include <cstdint>
#include <string>

namespace mh::frontend {

class Mixer;

class SdlAudioDevice {
 public:
  /// Opens the default device and starts pulling from `mixer`, which must outlive this.
  explicit SdlAudioDevice(Mixer& mixer);
  /// Stops the callback and closes the device (and SDL's audio, when this opened it).
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// Whether a device is open and playing.
  [[nodiscard]] bool open() const noexcept { return device_ != 0; }
  /// The driver in use ("pulseaudio", "alsa", "dummy", "disk"), or empty when closed.
  [[nodiscard]] const std::string& driver() const noexcept { return driver_; }

 private:
  static void pull(void* mixer, std::uint8_t* stream, int bytes) noexcept;

  std::uint32_t device_ = 0;  // SDL's id; 0 when closed
  bool sdlAudioStarted_ = false;
  std::string driver_;
};

}  // namespace mh::frontend
