#include "game/hud/display_settings.h"

#include <iterator>

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/services/prefs.h"
#include "game/shell/saved_settings.h"

namespace mh {
namespace {

void toggle(std::string_view key) { prefs::setInt(key, saved::isSet(key) ? 0 : 1); }

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void DisplaySettings::describe(Describe<DisplaySettings>& d) {
  d.field("windowSize", &DisplaySettings::windowSize)
      .field("fullscreen", &DisplaySettings::fullscreen)
      .field("vsync", &DisplaySettings::vsync)
      .field("frameCap", &DisplaySettings::frameCap)
      .field("hud", &DisplaySettings::hud)
      .field("minimap", &DisplaySettings::minimap)
      .field("pauseUnfocused", &DisplaySettings::pauseUnfocused);
  d.handler("open", &DisplaySettings::open)
      .handler("close", &DisplaySettings::close)
      .handler("nextWindowSize", &DisplaySettings::nextWindowSize)
      .handler("toggleFullscreen", &DisplaySettings::toggleFullscreen)
      .handler("toggleVsync", &DisplaySettings::toggleVsync)
      .handler("nextFrameCap", &DisplaySettings::nextFrameCap)
      .handler("toggleHud", &DisplaySettings::toggleHud)
      .handler("toggleMinimap", &DisplaySettings::toggleMinimap)
      .handler("togglePauseUnfocused", &DisplaySettings::togglePauseUnfocused);
  d.check([](const DisplaySettings& s) -> std::string {
    if (!s.windowSize || !s.fullscreen || !s.vsync || !s.frameCap || !s.hud || !s.minimap ||
        !s.pauseUnfocused)
      return "expected a value label for every row";
    return "";
  });
}

void DisplaySettings::open() { gameObject().setActive(true); }

void DisplaySettings::close() { gameObject().setActive(false); }

void DisplaySettings::nextWindowSize() {
  // 0 (the command line's size) reads as the first of the list.
  const int now = prefs::getInt(saved::kWindowSize);
  const int count = static_cast<int>(std::size(saved::kWindowSizes));
  prefs::setInt(saved::kWindowSize, now >= 1 && now < count ? now + 1 : (now == 0 ? 2 : 1));
  refresh();
}

void DisplaySettings::toggleFullscreen() {
  toggle(saved::kFullscreen);
  refresh();
}

void DisplaySettings::toggleVsync() {
  toggle(saved::kVsyncOff);
  refresh();
}

void DisplaySettings::nextFrameCap() {
  const int now = prefs::getInt(saved::kFrameCap);
  std::size_t at = 0;
  while (at < std::size(saved::kFrameCaps) && saved::kFrameCaps[at] != now) ++at;
  prefs::setInt(saved::kFrameCap, saved::kFrameCaps[(at + 1) % std::size(saved::kFrameCaps)]);
  refresh();
}

void DisplaySettings::toggleHud() {
  toggle(saved::kHudHidden);
  refresh();
}

void DisplaySettings::toggleMinimap() {
  toggle(saved::kMinimapHidden);
  refresh();
}

void DisplaySettings::togglePauseUnfocused() {
  toggle(saved::kPlayUnfocused);
  refresh();
}

void DisplaySettings::onEnable() { refresh(); }

void DisplaySettings::refresh() {
  const int size = prefs::getInt(saved::kWindowSize);
  const int count = static_cast<int>(std::size(saved::kWindowSizes));
  const saved::WindowSize& s = saved::kWindowSizes[size >= 1 && size <= count ? size - 1 : 0];
  windowSize->text = std::to_string(s.width) + " x " + std::to_string(s.height);
  fullscreen->text = onOff(saved::isSet(saved::kFullscreen));
  vsync->text = onOff(!saved::isSet(saved::kVsyncOff));
  const int cap = prefs::getInt(saved::kFrameCap);
  frameCap->text = cap > 0 ? std::to_string(cap) + " FPS" : "NONE";
  hud->text = onOff(!saved::isSet(saved::kHudHidden));
  minimap->text = onOff(!saved::isSet(saved::kMinimapHidden));
  pauseUnfocused->text = onOff(!saved::isSet(saved::kPlayUnfocused));
}

}  // namespace mh
