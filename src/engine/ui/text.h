#pragma once
// A user-interface text label.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C> class Describe;

class Text final : public Component {
 public:
  static void describe(Describe<Text>& d);

  std::string text;      ///< what the label shows
  int fontSize = 24;     ///< px on the 1280x720 reference screen
  Color color;           ///< text colour
};

}  // namespace mh
