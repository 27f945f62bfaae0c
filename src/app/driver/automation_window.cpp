// The automation driver's commands that act on the window as a player does: a tap (or a
// drag) of the mouse, and a key.
#include "app/driver/automation_driver.h"
#include "app/driver/driver_command.h"
#include "frontend/desktop.h"

namespace mh::app {
namespace {

using nlohmann::json;

constexpr double kReferenceWidth = 1280, kReferenceHeight = 720;  // px
constexpr int kDragFrames = 10;  // frames a drag takes from its press to its release

struct Point {
  float x = 0, y = 0;
};

Point dragEnd(const Command& c) {
  const json& v = c.require("drag");
  const auto inRange = [](const json& n, double max) {
    return n.is_number() && n.get<double>() >= 0 && n.get<double>() <= max;
  };
  if (!v.is_array() || v.size() != 2 || !inRange(v[0], kReferenceWidth) ||
      !inRange(v[1], kReferenceHeight)) {
    throw c.wrong("drag", "[x, y] on the 1280x720 reference screen");
  }
  return {v[0].get<float>(), v[1].get<float>()};
}

}  // namespace

AutomationDriver::Reply AutomationDriver::tap(const Command& c) {
  const Point at{static_cast<float>(c.number("x", 0, kReferenceWidth)),
                 static_cast<float>(c.number("y", 0, kReferenceHeight))};
  const Point end = c.has("drag") ? dragEnd(c) : at;
  if (!desktop_) throw GameFailed("tap: there is no window (start the driver with --window)");
  using P = frontend::Desktop::Pointer;
  // As a hand does it: the press takes effect in one frame, each step of a drag in the next
  // ones, and the release (which clicks) in the frame after.
  desktop_->pointer(P::press, at.x, at.y);
  engine_.runFrame();
  if (c.has("drag")) {
    for (int k = 1; k <= kDragFrames; ++k) {
      const float t = static_cast<float>(k) / kDragFrames;
      desktop_->pointer(P::move, at.x + (end.x - at.x) * t, at.y + (end.y - at.y) * t);
      engine_.runFrame();
    }
  }
  desktop_->pointer(P::release, end.x, end.y);
  engine_.runFrame();
  const auto& hit = desktop_->lastPress();
  return {{"value", hit ? json(*hit) : json(nullptr)}};
}

AutomationDriver::Reply AutomationDriver::key(const Command& c) {
  const std::string name = c.string("key");
  const bool down = c.boolean("down");
  if (!desktop_) throw GameFailed("key: there is no window (start the driver with --window)");
  if (!desktop_->key(name, down)) {
    throw c.wrong("key", "an SDL key name such as \"Up\", \"W\", \"Escape\" or \"Space\"");
  }
  engine_.runFrame();
  return json::object();
}

}  // namespace mh::app
