#include "frontend/input_system.h"

#include <algorithm>

#include "engine/physics/vehicle_input.h"
#include "engine/ui/button.h"
#include "frontend/ad_overlay.h"
#include "frontend/window.h"

namespace mh::frontend {

InputSystem::InputSystem(engine::Engine& engine, Window& window)
    : engine_(engine), window_(window) {
  // Fingers arrive as finger events only, never a second time as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  window.addListener([this](const SDL_Event& e) { events_.push_back(e); });
}

ImVec2 InputSystem::windowPixels(int x, int y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.sdlWindow(), &w, &h);
  const auto [dw, dh] = window_.drawableSize();
  return ImVec2(
      static_cast<float>(x) * static_cast<float>(dw) / static_cast<float>(std::max(w, 1)),
      static_cast<float>(y) * static_cast<float>(dh) / static_cast<float>(std::max(h, 1)));
}

ImVec2 InputSystem::fingerPixels(float x, float y) const {
  const auto [dw, dh] = window_.drawableSize();
  return ImVec2(x * static_cast<float>(dw), y * static_cast<float>(dh));
}

void InputSystem::frameStart() {
  const auto [w, h] = window_.drawableSize();
  const float width = static_cast<float>(w), height = static_cast<float>(h);
  if (overlay_) overlay_->update(width, height);
  const bool capturing = overlay_ && overlay_->capturing();
  if (capturing && !captured_) {
    // An ad or the form took the screen: what the player held on the game is let go.
    pointers_.cancelAll();
    players_.releaseAll();
  }
  captured_ = capturing;
  if (engine_.playerInputHeld() && !held_) {
    // A replay took over: what the player held is let go.
    pointers_.cancelAll();
    players_.releaseAll();
  }
  held_ = engine_.playerInputHeld();
  layout_.build(engine_, width, height, controls::mode());
  const std::vector<SDL_Event> events = std::exchange(events_, {});
  for (const SDL_Event& e : events) take(e);
  pointers_.settle(layout_, width, engine_.deltaTime());
  if (controls::mode() == controls::Mode::tilt)
    controls::setTilt(pointers_.tilt().value_or(players_.sensorTilt().value_or(0)));
  players_.apply(capturing);
  for (keys::Action action : players_.takeActions()) {
    if (overlay_ && overlay_->capturing()) {
      if (action == keys::Action::back) overlay_->back();
    } else {
      pressShortcut(action);
    }
  }
}

void InputSystem::take(const SDL_Event& e) {
  const bool capturing = overlay_ && overlay_->capturing();
  if (held_ && !capturing) return;  // a replay plays: only an ad or the form hears the player
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      return pointerEvent(e, capturing);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      return pointerEvent(e, capturing);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return pointerEvent(e, capturing);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && window_.followsFocus()) {
        pointers_.cancelAll();
        players_.releaseAll();
      }
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointers_.mouseLeft();
      return;
    default:
      players_.handle(e);
  }
}

void InputSystem::pointerEvent(const SDL_Event& e, bool capturing) {
  const bool finger =
      e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
  const PointerId id = finger ? static_cast<PointerId>(e.tfinger.fingerId) : kMouse;
  ImVec2 at;
  if (finger)
    at = fingerPixels(e.tfinger.x, e.tfinger.y);
  else if (e.type == SDL_MOUSEMOTION)
    at = windowPixels(e.motion.x, e.motion.y);
  else
    at = windowPixels(e.button.x, e.button.y);
  const bool down = e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN;
  const bool up = e.type == SDL_FINGERUP || e.type == SDL_MOUSEBUTTONUP;
  const auto onOverlay = std::find(overlayPointers_.begin(), overlayPointers_.end(), id);
  if (down) {
    std::optional<std::string> hit;
    if (overlay_ && overlay_->press(at, hit)) {
      lastPress_ = hit;
      if (onOverlay == overlayPointers_.end()) overlayPointers_.push_back(id);
      return;
    }
    if (capturing) return;
    pointers_.press(id, at, layout_, controls::mode() == controls::Mode::tilt);
    lastPress_ = pointers_.lastPress();
    return;
  }
  if (onOverlay != overlayPointers_.end()) {
    if (up) {
      overlayPointers_.erase(onOverlay);
      overlay_->release(at);
    }
    return;
  }
  if (up) {
    pointers_.release(id, at, layout_);
    // The click may have opened or closed a panel: later events meet the screen as it is now.
    layout_.build(engine_, layout_.width(), layout_.height(), controls::mode());
  } else {
    pointers_.move(id, at, layout_);
  }
}

void InputSystem::pressShortcut(keys::Action action) {
  const std::string_view name = keys::actionName(action);
  const auto& elements = layout_.elements();
  for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements[static_cast<std::size_t>(i)];
    if (!e.button || e.button->shortcut != name || !e.button->interactable) continue;
    // Only a button a tap could reach: one under a panel or a loading screen is not there.
    if (layout_.receiverAt(e.rect.centre()) != i) continue;
    e.button->click();
    layout_.build(engine_, layout_.width(), layout_.height(), controls::mode());
    return;
  }
}

}  // namespace mh::frontend
