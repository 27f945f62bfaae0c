#include "frontend/window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/log.h"
#include "frontend/gl.h"
#include "frontend/screenshot.h"

namespace mh::frontend {
namespace {

// The game's icon: a mud-brown wheel on orange, drawn here so that nothing is loaded.
SDL_Surface* makeIcon() {
  constexpr int kSize = 32;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(icon->pixels);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
      const float r = SDL_sqrtf(dx * dx + dy * dy);
      std::array<std::uint8_t, 4> c{217, 133, 31, 255};
      if (r < 13 && r > 8) c = {70, 48, 26, 255};
      if (r < 4) c = {120, 120, 124, 255};
      pixels[y * icon->pitch / 4 + x] = SDL_MapRGBA(icon->format, c[0], c[1], c[2], c[3]);
    }
  return icon;
}

}  // namespace

std::unique_ptr<Window> Window::open(engine::Engine& engine, const WindowOptions& options,
                                     std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow("Mudhaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  if (SDL_Surface* icon = makeIcon()) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  log::info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
            ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  auto opened = std::unique_ptr<Window>(new Window(engine, window, context));
  if (options.fullscreen) opened->setFullscreen(true);
  opened->followFocus_ = options.followFocus;
  return opened;
}

Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  // SDL's video stays up until the process ends: quitting it would unload the X libraries it
  // loaded, and what they keep for the process could no longer be told from a leak.
}

std::pair<int, int> Window::drawableSize() const noexcept {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

bool Window::fullscreen() const noexcept { return fullscreen_; }

void Window::setFullscreen(bool on) {
  // A borderless window over the whole display: the same with or without a window manager
  // (a desktop with none never resizes a window for SDL's own fullscreen).
  if (on == fullscreen_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowedAt_.first, &windowedAt_.second);
    SDL_GetWindowSize(window_, &windowed_.first, &windowed_.second);
    SDL_Rect display{0, 0, windowed_.first, windowed_.second};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) {
      log::error(std::string("window: fullscreen: ") + SDL_GetError());
      return;
    }
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.first, windowed_.second);
    SDL_SetWindowPosition(window_, windowedAt_.first, windowedAt_.second);
  }
  fullscreen_ = on;
}

void Window::setWindowedSize(int width, int height) {
  windowed_ = {width, height};
  if (!fullscreen_) SDL_SetWindowSize(window_, width, height);
}

void Window::setVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void Window::addListener(std::function<void(const SDL_Event&)> listener) {
  listeners_.push_back(std::move(listener));
}

void Window::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    handle(event);
    for (auto& listener : listeners_) listener(event);
  }
}

void Window::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (!followFocus_) break;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChanges_.push_back(false);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChanges_.push_back(true);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) setFullscreen(!fullscreen());
      break;
    default:
      break;
  }
}

void Window::push(SDL_Event event) {
  if (SDL_PushEvent(&event) < 0)
    log::error(std::string("window: an event was lost: ") + SDL_GetError());
}

void Window::frameStart() {
  pumpEvents();
  if (engine_.playerInputHeld()) {
    // Kept, down to the last: once the hold ends the app hears where it stands.
    if (focusChanges_.size() > 1)
      focusChanges_.erase(focusChanges_.begin(), focusChanges_.end() - 1);
    return;
  }
  for (bool gained : std::exchange(focusChanges_, {})) {
    if (gained == !background_) continue;  // no change the app has not already heard of
    background_ = !gained;
    engine_.appPause(background_);
  }
}

void Window::frameEnd() {
  if (presentEachFrame_) present();
}

void Window::present() { SDL_GL_SwapWindow(window_); }

void Window::waitForGpu() const { glFinish(); }

std::optional<std::pair<int, int>> Window::screenshot(const std::filesystem::path& file,
                                                      std::string& error) const {
  const auto [w, h] = drawableSize();
  if (!writeScreenshot(file, w, h, error)) return std::nullopt;
  return std::pair{w, h};
}

}  // namespace mh::frontend
