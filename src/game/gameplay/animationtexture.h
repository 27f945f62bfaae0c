#pragma once
// Scrolls the texture of its object's surface (a river, a conveyor): every frame, late in
// the frame, the offset grows by `Animationspeed` times the frame's game time and, while the
// renderer beside it is enabled, is set as the "_MainTex" offset of that renderer's own
// material instance (other objects sharing the material keep theirs). The offset is never
// wrapped, and it keeps growing while the renderer is off.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class Animationtexture final : public Component {
 public:
  static void describe(Describe<Animationtexture>& d);

  /// Warns when there is no renderer beside it to scroll.
  void onStart() override;
  /// Advances the offset and hands it to the renderer while the renderer is enabled.
  void onLateUpdate() override;

  /// The offset so far, texture units.
  [[nodiscard]] Vec2 offset() const noexcept { return uvOffset; }

  // --- scene data -------------------------------------------------------------------------------
  Vec2 Animationspeed{-0.5f, 0};  ///< texture units per second of game time, per axis

 private:
  Vec2 uvOffset;  // accumulated offset, texture units
};

}  // namespace mh
