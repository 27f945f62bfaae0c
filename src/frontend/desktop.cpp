#include "frontend/desktop.h"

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
      renderer_(std::make_unique<SceneRenderer>(engine, *window_)),
      ui_(std::make_unique<UiPass>(engine, *window_)) {
  // The drawing step runs the systems in the order they joined: the view, the interface
  // over it, then the window shows the frame.
  engine_.addSystem(*renderer_);
  engine_.addSystem(*ui_);
  engine_.addSystem(*window_);
}

Desktop::~Desktop() {
  engine_.removeSystem(*window_);
  engine_.removeSystem(*ui_);
  engine_.removeSystem(*renderer_);
}

void Desktop::setDrawEachFrame(bool on) noexcept {
  renderer_->setDrawEachFrame(on);
  ui_->setDrawEachFrame(on);
  window_->setPresentEachFrame(on);
}

void Desktop::drawPasses() {
  renderer_->draw();
  ui_->draw();
}

void Desktop::redraw() {
  drawPasses();
  window_->present();
}

std::optional<std::pair<int, int>> Desktop::screenshot(const std::filesystem::path& file,
                                                       std::string& error) {
  drawPasses();
  auto size = window_->screenshot(file, error);
  window_->present();
  return size;
}

}  // namespace mh::frontend
