#include "frontend/desktop.h"

#include <string>

namespace mh::frontend {

std::unique_ptr<Desktop> Desktop::open(engine::Engine& engine, const WindowOptions& options,
                                       std::string& error) {
  auto window = Window::open(engine, options, error);
  if (!window) return nullptr;
  return std::unique_ptr<Desktop>(new Desktop(engine, std::move(window)));
}

Desktop::Desktop(engine::Engine& engine, std::unique_ptr<Window> window)
    : engine_(engine),
      window_(std::move(window)),
      input_(std::make_unique<InputSystem>(engine, *window_)),
      renderer_(std::make_unique<SceneRenderer>(engine, *window_)),
      ui_(std::make_unique<UiPass>(*window_)),
      sceneUi_(std::make_unique<SceneUiView>(engine, input_->pointers())),
      photos_(std::make_unique<PhotoKey>(*window_, engine.options().dataDir)) {
  ui_->addLayer(*sceneUi_);
  ui_->addLayer(*photos_);
  // Systems run in the order they joined. At the start of a frame the window takes its
  // events and then the input step acts on them; in the drawing step the view is drawn, the
  // interface over it, a photo is taken when asked for, then the window shows the frame.
  engine_.addSystem(*renderer_);
  engine_.addSystem(*ui_);
  engine_.addSystem(*photos_);
  engine_.addSystem(*window_);
  engine_.addSystem(*input_);
}

Desktop::~Desktop() {
  audio_.reset();
  engine_.removeSystem(*input_);
  engine_.removeSystem(*window_);
  engine_.removeSystem(*photos_);
  engine_.removeSystem(*ui_);
  engine_.removeSystem(*renderer_);
  input_->setOverlay(nullptr);
}

void Desktop::showSdks(engine::SimulatedAdNetwork& ads, engine::SimulatedConsent& consent) {
  if (ads_) {
    input_->setOverlay(nullptr);
    ui_->removeLayer(*ads_);
  }
  ads_ = std::make_unique<AdOverlay>(engine_, ads, consent);
  ui_->addLayer(*ads_);
  // The photo's note stays on top, over the ads too.
  ui_->removeLayer(*photos_);
  ui_->addLayer(*photos_);
  input_->setOverlay(ads_.get());
}

bool Desktop::fullScreenAdOnScreen() const { return ads_ && ads_->fullScreenAdOnScreen(); }

void Desktop::startSound() {
  if (audio_) return;
  audio_ = std::make_unique<GameAudio>(engine_);
  audio_->mixer().muteWhile([this] { return fullScreenAdOnScreen(); });
}

void Desktop::setDrawEachFrame(bool on) noexcept {
  renderer_->setDrawEachFrame(on);
  ui_->setDrawEachFrame(on);
  window_->setPresentEachFrame(on);
  photos_->setTakeEachFrame(on);
}

void Desktop::drawPasses() {
  renderer_->draw();
  ui_->draw();
}

void Desktop::redraw() {
  drawPasses();
  photos_->takeIfDue();
  window_->present();
}

std::optional<std::pair<int, int>> Desktop::screenshot(const std::filesystem::path& file,
                                                       std::string& error) {
  drawPasses();
  auto size = window_->screenshot(file, error);
  window_->present();
  return size;
}

void Desktop::pointer(Pointer what, float x, float y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &w, &h);
  const int px = static_cast<int>(x * static_cast<float>(w) / 1280.0f);
  const int py = static_cast<int>(y * static_cast<float>(h) / 720.0f);
  SDL_Event e{};
  if (what == Pointer::press) input_->forgetLastPress();
  if (what == Pointer::move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = px;
    e.motion.y = py;
  } else {
    e.type = what == Pointer::press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = what == Pointer::press ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = px;
    e.button.y = py;
  }
  window_->push(e);
}

bool Desktop::key(std::string_view name, bool down) {
  const SDL_Keycode code = SDL_GetKeyFromName(std::string(name).c_str());
  if (code == SDLK_UNKNOWN) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(window_->sdlWindow());
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = code;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  window_->push(e);
  return true;
}

const std::optional<std::string>& Desktop::lastPress() const noexcept {
  return input_->lastPress();
}

}  // namespace mh::frontend
