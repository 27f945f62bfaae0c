#include "frontend/ui_pass.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "frontend/window.h"

namespace mh::frontend {
namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontSizes[] = {14, 20, 28, 40, 56, 80};  // px
}  // namespace

UiPass::UiPass(engine::Engine& engine, Window& window) : window_(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the interface is saved between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  if (std::filesystem::exists(kFontFile)) {
    for (float size : kFontSizes)
      fonts_.emplace_back(size, io.Fonts->AddFontFromFileTTF(kFontFile, size));
  } else {
    log::error(std::string("interface: no font at ") + kFontFile + "; using ImGui's own");
    fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault());
  }
  ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  window.addListener([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
  sceneUi_ = std::make_unique<SceneUiView>(engine);
  addLayer(*sceneUi_);
}

UiPass::~UiPass() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void UiPass::addLayer(UiLayer& layer) { layers_.push_back(&layer); }

void UiPass::removeLayer(UiLayer& layer) { std::erase(layers_, &layer); }

ImFont* UiPass::font(float pixels) const noexcept {
  for (const auto& [size, f] : fonts_)
    if (size >= pixels) return f;
  return fonts_.back().second;
}

void UiPass::frameEnd() {
  if (drawEachFrame_) draw();
}

void UiPass::draw() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const auto [w, h] = window_.drawableSize();
  UiFrame frame;
  frame.width = static_cast<float>(w);
  frame.height = static_cast<float>(h);
  frame.scale = std::min(frame.width / 1280.0f, frame.height / 720.0f);
  frame.backdrop = ImGui::GetBackgroundDrawList();
  frame.pass = this;
  for (UiLayer* layer : layers_) layer->draw(frame);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace mh::frontend
