#include "engine/ui/touch_control.h"

#include <array>
#include <string_view>

#include "engine/core/describe.h"
#include "engine/core/log.h"

namespace mh {
namespace {

constexpr std::array<std::string_view, 6> kNames = {"gas",   "brake", "left",
                                                    "right", "wheel", "walk"};

}  // namespace

void TouchControl::describe(Describe<TouchControl>& d) {
  d.field("control", &TouchControl::control);
  d.check([](const TouchControl& t) -> std::string {
    return t.kind() ? ""
                    : "control \"" + log::excerpt(t.control) +
                          "\" is none of gas, brake, left, right, wheel, walk";
  });
}

std::optional<TouchControl::Kind> TouchControl::kind() const noexcept {
  for (std::size_t k = 0; k < kNames.size(); ++k)
    if (control == kNames[k]) return static_cast<Kind>(k);
  return std::nullopt;
}

bool TouchControl::shownIn(controls::Mode mode) const noexcept {
  switch (kind().value_or(Kind::gas)) {
    case Kind::left:
    case Kind::right:
      return mode == controls::Mode::buttons;
    case Kind::wheel:
      return mode == controls::Mode::wheel;
    default:
      return true;
  }
}

}  // namespace mh
