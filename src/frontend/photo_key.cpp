#include "frontend/photo_key.h"

#include <cstdio>
#include <system_error>

#include "engine/core/log.h"
#include "frontend/ui_pass.h"
#include "frontend/ui_text.h"
#include "frontend/window.h"

namespace mh::frontend {
namespace {

constexpr auto kNoteFor = std::chrono::seconds(4);  // real time the note stays up

}  // namespace

PhotoKey::PhotoKey(Window& window, const std::filesystem::path& dataDir)
    : window_(window), folder_(dataDir / "screenshots") {
  window.addListener([this](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && e.key.repeat == 0) due_ = true;
  });
}

std::string PhotoKey::fileName(const std::tm& when) {
  char name[64];
  std::strftime(name, sizeof name, "mudhaul-%Y-%m-%d_%H-%M-%S.png", &when);
  return name;
}

void PhotoKey::frameEnd() {
  if (eachFrame_) takeIfDue();
}

void PhotoKey::takeIfDue() {
  if (!due_) return;
  due_ = false;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Two photos in one second: the second gets a number.
  std::filesystem::path file = folder_ / fileName(local);
  for (int k = 2; std::filesystem::exists(file, ec); ++k) {
    std::string stem = fileName(local);
    stem.insert(stem.size() - 4, "-" + std::to_string(k));
    file = folder_ / stem;
  }
  std::string error;
  if (window_.screenshot(file, error)) {
    last_ = file;
    note_ = "Screenshot saved: " + file.string();
    log::info("screenshot: " + file.string());
  } else {
    note_ = "No screenshot: " + error;
    log::error("screenshot: " + error);
  }
  noteUntil_ = std::chrono::steady_clock::now() + kNoteFor;
}

void PhotoKey::draw(const UiFrame& frame) {
  if (note_.empty() || std::chrono::steady_clock::now() >= noteUntil_) return;
  const float s = frame.scale;
  // At the foot of the screen, over everything, where no panel's buttons are.
  const float width = 1180 * s, height = 40 * s;
  const ImVec2 min((frame.width - width) / 2, frame.height - height - 10 * s);
  const ImVec2 max(min.x + width, min.y + height);
  frame.backdrop->AddRectFilled(min, max, IM_COL32(10, 12, 16, 215), 10 * s);
  TextStyle style;
  style.size = 18 * s;
  style.color = Color{1, 1, 1, 1};
  drawText(*frame.backdrop, *frame.pass, note_,
           UiRect{ImVec2(min.x + 14 * s, min.y), ImVec2(max.x - 14 * s, max.y)}, style);
}

}  // namespace mh::frontend
