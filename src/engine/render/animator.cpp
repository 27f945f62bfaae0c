#include "engine/render/animator.h"

#include "engine/core/describe.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace mh {

void Animator::describe(Describe<Animator>& d) {
  d.field("parameters", &Animator::parameters);
  d.property("animator", &Animator::bools);
}

void Animator::onCreate() {
  for (const auto& p : parameters) bools_.try_emplace(p, false);
}

bool Animator::getBool(std::string_view parameter) const noexcept {
  auto it = bools_.find(parameter);
  return it != bools_.end() && it->second;
}

void Animator::setBool(std::string_view parameter, bool value) {
  auto it = bools_.find(parameter);
  if (it == bools_.end()) {
    log::error("animator on " + gameObject().path() + " has no parameter \"" +
               std::string(parameter) + "\"");
    return;
  }
  it->second = value;
}

}  // namespace mh
