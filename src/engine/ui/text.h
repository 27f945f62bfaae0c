#pragma once
// A user-interface text label, wrapped at word ends to its rectangle and drawn smaller when
// it would not fit there whole.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class Describe;

class Text final : public Component {
 public:
  enum class Align { left, center, right };

  static void describe(Describe<Text>& d);

  /// What `alignment` names; centred for a name that is none of them (refused on load).
  [[nodiscard]] Align align() const noexcept;

  std::string text;                  ///< what the label shows
  int fontSize = 24;                 ///< px on the 1280x720 reference screen
  Color color;                       ///< text colour
  std::string alignment = "center";  ///< each line's place: "left", "center" or "right"
};

}  // namespace mh
