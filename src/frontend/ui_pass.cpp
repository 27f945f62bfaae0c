#include "frontend/ui_pass.h"

#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "frontend/ui_layout.h"
#include "frontend/window.h"

namespace mh::frontend {
namespace {
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontSizes[] = {14, 20, 28, 40, 56, 80};  // px
}  // namespace

UiPass::UiPass(Window& window) : window_(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the interface is saved between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // Lines' soft edges are worked out as geometry: the renderer reads no texture for them.
  ImGui::GetStyle().AntiAliasedLinesUseTex = false;
  if (std::filesystem::exists(kFontFile)) {
    for (float size : kFontSizes)
      fonts_.emplace_back(size, io.Fonts->AddFontFromFileTTF(kFontFile, size));
  } else {
    log::error(std::string("interface: no font at ") + kFontFile + "; using ImGui's own");
    fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault());
  }
  renderer_ = std::make_unique<UiRenderer>();
  ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  window.addListener([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
}

UiPass::~UiPass() {
  ImGui_ImplSDL2_Shutdown();
  renderer_.reset();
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
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImDrawList* lists[] = {ImGui::GetBackgroundDrawList(), ImGui::GetForegroundDrawList()};
  for (ImDrawList* list : lists) list->PushTextureID(UiRenderer::kFlat);
  const auto [w, h] = window_.drawableSize();
  UiFrame frame;
  frame.width = static_cast<float>(w);
  frame.height = static_cast<float>(h);
  frame.scale = UiLayout::scaleFor(frame.width, frame.height);
  frame.backdrop = ImGui::GetBackgroundDrawList();
  frame.pass = this;
  for (UiLayer* layer : layers_) layer->draw(frame);
  for (ImDrawList* list : lists) list->PopTextureID();
  ImGui::Render();
  renderer_->render(*ImGui::GetDrawData());
}

}  // namespace mh::frontend
