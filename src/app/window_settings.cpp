#include "app/window_settings.h"

#include <algorithm>
#include <iterator>

#include "engine/services/prefs.h"
#include "game/shell/saved_settings.h"

namespace mh::app {

WindowSettings::Stored WindowSettings::read() {
  Stored s;
  s.size = prefs::getInt(saved::kWindowSize);
  s.fullscreen = saved::isSet(saved::kFullscreen);
  s.vsyncOff = saved::isSet(saved::kVsyncOff);
  s.frameCap = std::max(0, prefs::getInt(saved::kFrameCap));
  return s;
}

WindowSettings::WindowSettings(engine::Engine& engine, frontend::Window& window,
                               const Options& options)
    : engine_(engine), window_(window) {
  // The command line's own choices win at the start; the stored ones fill in the rest.
  seen_.size = 0;
  seen_.fullscreen = options.fullscreen;
  seen_.vsyncOff = !options.vsync;
  const Stored stored = read();
  const bool sizeGiven = options.width != Options{}.width || options.height != Options{}.height;
  if (sizeGiven) seen_.size = stored.size;
  if (options.fullscreen) seen_.fullscreen = stored.fullscreen;
  if (!options.vsync) seen_.vsyncOff = stored.vsyncOff;
  apply();
  engine_.addSystem(*this);
}

WindowSettings::~WindowSettings() { engine_.removeSystem(*this); }

void WindowSettings::apply() {
  const Stored now = read();
  const int count = static_cast<int>(std::size(saved::kWindowSizes));
  if (now.size != seen_.size && now.size >= 1 && now.size <= count) {
    const saved::WindowSize& s = saved::kWindowSizes[now.size - 1];
    window_.setWindowedSize(s.width, s.height);
  }
  if (now.fullscreen != seen_.fullscreen && now.fullscreen != window_.fullscreen())
    window_.setFullscreen(now.fullscreen);
  if (now.vsyncOff != seen_.vsyncOff) window_.setVsync(!now.vsyncOff);
  seen_ = now;
}

}  // namespace mh::app
