#pragma once
// What every camera shares: how it sees (field of view, how far) and which one the window
// shows. The view is the active camera of the highest priority; among cameras of the same
// priority, the one switched on last (a cut-scene shot over the chase camera it interrupts).

#include <string>

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class Camera : public Component {
 public:
  /// Rises each time any camera is switched on: the later switched on, the higher.
  [[nodiscard]] unsigned long long activation() const noexcept { return activation_; }
  /// Whether this camera, not `other`, is the view when both are active.
  [[nodiscard]] bool outranks(const Camera& other) const noexcept;

  // Designer fields.
  int priority = 0;          ///< higher wins the view; any whole number
  float fieldOfView = 60;    ///< vertical, degrees; 10 to 120
  float viewDistance = 900;  ///< the farthest it draws, m (fog closes in before); 20 to 10000

 protected:
  template <class C>
  static void describeCamera(Describe<C>& d);
  /// What is wrong with the shared fields, or "".
  [[nodiscard]] static std::string checkCamera(const Camera& c);
  /// Called from onEnable of each camera class.
  void markActivated() noexcept;

 private:
  unsigned long long activation_ = 0;  // see activation()
};

}  // namespace mh
