#pragma once
// Where the scene's interface lies on the window: every object active in the hierarchy that
// has a rectangle, in scene order (later ones over earlier ones), placed on the 1280x720
// reference screen scaled evenly to the window. An anchor is a point of the parent's
// rectangle (the window for a top object), so that whatever is anchored to an edge stays
// at that edge at any size and shape of the window; offsets and sizes scale with the
// smaller of the two ratios of the window to the reference screen. On-screen controls that
// do not belong to the current mobile control mode are left out with everything below them.
//
// The interface is drawn from this layout and taps are tested against it, so what a player
// sees is what a tap reaches. A layout holds the scene's objects for the moment it was
// built: build it again before using it in a later frame.

#include <imgui.h>

#include <vector>

#include "engine/core/internal/engine.h"
#include "engine/core/math.h"
#include "engine/physics/vehicle_input.h"

namespace mh {
class Button;
class DirectionArrow;
class Gauge;
class Image;
class MapView;
class RectTransform;
class Slider;
class Text;
class TouchControl;
}  // namespace mh

namespace mh::frontend {

/// A rectangle on the window, px.
struct UiRect {
  ImVec2 min, max;
  [[nodiscard]] bool contains(ImVec2 p) const noexcept {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
  [[nodiscard]] ImVec2 centre() const noexcept {
    return {(min.x + max.x) / 2, (min.y + max.y) / 2};
  }
  [[nodiscard]] float width() const noexcept { return max.x - min.x; }
  [[nodiscard]] float height() const noexcept { return max.y - min.y; }
};

/// One object with a rectangle, and its enabled interface components (nullptr: none).
struct UiElement {
  GameObject* object = nullptr;
  UiRect rect;
  int parent = -1;  ///< the element of the nearest ancestor with a rectangle; -1: none
  const Image* image = nullptr;
  const Text* text = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
  const TouchControl* control = nullptr;
  const Gauge* gauge = nullptr;
  const DirectionArrow* arrow = nullptr;
  const MapView* map = nullptr;
};

class UiLayout {
 public:
  /// px of a w x h window per px of the reference screen.
  [[nodiscard]] static float scaleFor(float width, float height) noexcept;
  /// The rectangle `r` places inside `parent`.
  [[nodiscard]] static UiRect place(const RectTransform& r, const UiRect& parent,
                                    float scale) noexcept;
  /// The same from a rectangle's numbers (anchor and pivot 0..1, offset and size in px of the
  /// reference screen).
  [[nodiscard]] static UiRect place(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size,
                                    const UiRect& parent, float scale) noexcept;

  /// Lays out the engine's scene for a window of `width` x `height` px.
  void build(const engine::Engine& engine, float width, float height, controls::Mode mode);

  [[nodiscard]] const std::vector<UiElement>& elements() const noexcept { return elements_; }
  [[nodiscard]] float scale() const noexcept { return scale_; }
  /// The window it was laid out for, px.
  [[nodiscard]] float width() const noexcept { return width_; }
  [[nodiscard]] float height() const noexcept { return height_; }
  /// The element for `object`, or -1 when it is not laid out.
  [[nodiscard]] int indexOf(const GameObject* object) const noexcept;

  /// The element that answers a tap at `p` (px): the topmost element there that takes taps
  /// (a button, a slider, an on-screen control, or a visible image that is a tap target),
  /// or the nearest of its ancestors that has a button, a slider or a control. -1 when
  /// nothing answers there (empty space, or an image that is only a panel). A button that
  /// is not interactable still answers: it is the caller's to ignore the tap.
  [[nodiscard]] int receiverAt(ImVec2 p) const noexcept;

 private:
  void visit(GameObject& object, const UiRect& parent, int parentIndex, controls::Mode mode);

  std::vector<UiElement> elements_;
  float scale_ = 1;
  float width_ = 0, height_ = 0;  // px
};

}  // namespace mh::frontend
