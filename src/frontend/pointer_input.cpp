#include "frontend/pointer_input.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/vehicle_input.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/touch_control.h"

namespace mh::frontend {
namespace {

constexpr float kWheelReturn = 4.0f;  // turns per s the released wheel springs back by
constexpr float kPi = 3.14159265f;

float angleAround(ImVec2 centre, ImVec2 at) { return std::atan2(at.y - centre.y, at.x - centre.x); }

// The change from one angle to the next, the short way round.
float angleStep(float from, float to) {
  float d = to - from;
  while (d > kPi) d -= 2 * kPi;
  while (d < -kPi) d += 2 * kPi;
  return d;
}

const UiElement* elementOf(const UiLayout& layout, const GameObject* object) {
  const int i = layout.indexOf(object);
  return i < 0 ? nullptr : &layout.elements()[static_cast<std::size_t>(i)];
}

// How far a stick in `rect` leans towards `at`: each of x, y in -1..1, at most 1 long.
ImVec2 lean(const UiRect& rect, ImVec2 at) {
  const ImVec2 c = rect.centre();
  const float radius = std::max(std::min(rect.width(), rect.height()) / 2, 1.0f);
  float x = (at.x - c.x) / radius, y = (at.y - c.y) / radius;
  const float length = std::sqrt(x * x + y * y);
  if (length > 1) x /= length, y /= length;
  return ImVec2(x, y);
}

void slideTo(Slider& slider, const UiRect& track, float x) {
  const float t = track.width() > 0 ? std::clamp((x - track.min.x) / track.width(), 0.0f, 1.0f) : 0;
  slider.setValue(slider.minValue + t * (slider.maxValue - slider.minValue));
}

}  // namespace

PointerInput::Held* PointerInput::find(PointerId id) noexcept {
  for (Held& h : held_)
    if (h.id == id) return &h;
  return nullptr;
}

void PointerInput::press(PointerId id, ImVec2 at, const UiLayout& layout, bool tiltMode) {
  if (id == kMouse) {
    mouse_ = at;
    mouseInside_ = true;
  }
  // A press whose release never came (the window missed it) is forgotten, clicking nothing.
  std::erase_if(held_, [id](const Held& x) { return x.id == id; });
  lastPress_.reset();
  const int index = layout.receiverAt(at);
  if (index < 0) {
    if (tiltMode) held_.push_back({id, Holds::view, {}, at, true, 0, ImVec2(0, 0)});
    return;
  }
  const UiElement& e = layout.elements()[static_cast<std::size_t>(index)];
  Held h{id, Holds::button, e.object, at, true, 0, ImVec2(0, 0)};
  if (e.control) {
    h.holds = Holds::control;
    h.angle = angleAround(e.rect.centre(), at);
  } else if (e.slider) {
    h.holds = Holds::slider;
    slideTo(*e.slider, e.rect, at.x);
  } else if (!e.button->interactable) {
    return;  // drawn dimmed, and takes nothing
  }
  lastPress_ = e.object->path();
  held_.push_back(h);
}

void PointerInput::move(PointerId id, ImVec2 at, const UiLayout& layout) {
  if (id == kMouse) {
    mouse_ = at;
    mouseInside_ = true;
  }
  Held* h = find(id);
  if (!h) return;
  h->at = at;
  if (h->holds != Holds::control) return drag(*h, layout);
  const UiElement* e = elementOf(layout, h->object.get());
  if (!e || e->control->kind() != TouchControl::Kind::wheel) return;
  const float angle = angleAround(e->rect.centre(), at);
  wheelTurn_ = std::clamp(wheelTurn_ + angleStep(h->angle, angle) / kWheelLock, -1.0f, 1.0f);
  h->angle = angle;
}

void PointerInput::drag(Held& h, const UiLayout& layout) {
  const UiElement* e = elementOf(layout, h.object.get());
  if (!e) return;
  if (h.holds == Holds::slider) slideTo(*e->slider, e->rect, h.at.x);
  if (h.holds == Holds::button) h.over = layout.receiverAt(h.at) == layout.indexOf(e->object);
}

void PointerInput::release(PointerId id, ImVec2 at, const UiLayout& layout) {
  Held* h = find(id);
  if (!h) return;
  h->at = at;
  const Held done = *h;
  std::erase_if(held_, [id](const Held& x) { return x.id == id; });
  if (done.holds == Holds::slider) {
    if (const UiElement* e = elementOf(layout, done.object.get()))
      slideTo(*e->slider, e->rect, at.x);
    return;
  }
  if (done.holds != Holds::button) return;
  GameObject* object = done.object.get();
  const int index = layout.receiverAt(at);
  if (object && index >= 0 && layout.elements()[static_cast<std::size_t>(index)].object == object)
    layout.elements()[static_cast<std::size_t>(index)].button->click();
}

void PointerInput::cancelAll() { held_.clear(); }

void PointerInput::settle(const UiLayout& layout, float windowWidth, float dt) {
  // What is held but no longer on screen (its panel closed, its scene gone) is let go.
  std::erase_if(held_, [&](const Held& h) {
    return h.holds != Holds::view && !elementOf(layout, h.object.get());
  });
  bool down[4] = {};
  bool wheelHeld = false;
  ImVec2 walk(0, 0);
  tilt_.reset();
  for (Held& h : held_) {
    if (h.holds == Holds::view) {
      const float half = std::max(windowWidth / 2, 1.0f);
      tilt_ = std::clamp((h.at.x - half) / half, -1.0f, 1.0f);
      continue;
    }
    if (h.holds != Holds::control) continue;
    const UiElement* e = elementOf(layout, h.object.get());
    switch (e->control->kind().value_or(TouchControl::Kind::gas)) {
      case TouchControl::Kind::gas:
        down[0] = true;
        break;
      case TouchControl::Kind::brake:
        down[1] = true;
        break;
      case TouchControl::Kind::left:
        down[2] = true;
        break;
      case TouchControl::Kind::right:
        down[3] = true;
        break;
      case TouchControl::Kind::wheel:
        wheelHeld = true;
        break;
      case TouchControl::Kind::walk:
        walk = h.lean = lean(e->rect, h.at);
        break;
    }
  }
  controls::setButton(controls::Button::gas, down[0]);
  controls::setButton(controls::Button::brake, down[1]);
  controls::setButton(controls::Button::left, down[2]);
  controls::setButton(controls::Button::right, down[3]);
  if (!wheelHeld) {
    const float back = std::min(std::abs(wheelTurn_), kWheelReturn * dt);
    wheelTurn_ -= std::copysign(back, wheelTurn_);
  }
  controls::setWheel(wheelTurn_);
  controls::setWalk(-walk.y, walk.x);
  hovered_.reset();
  if (mouseInside_ && !find(kMouse)) {
    const int index = layout.receiverAt(mouse_);
    if (index >= 0) hovered_ = layout.elements()[static_cast<std::size_t>(index)].object;
  }
}

PointerInput::Look PointerInput::look(const GameObject* object) const noexcept {
  for (const Held& h : held_)
    if (h.object.get() == object && h.holds != Holds::view)
      return h.over ? Look::pressed : Look::hovered;
  return hovered_.get() == object && object ? Look::hovered : Look::normal;
}

ImVec2 PointerInput::stickLean(const GameObject* object) const noexcept {
  for (const Held& h : held_)
    if (h.holds == Holds::control && h.object.get() == object) return h.lean;
  return ImVec2(0, 0);
}

}  // namespace mh::frontend
