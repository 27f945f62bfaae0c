#pragma once
// An animator's bool parameters by name (walking, running) that drive a character's poses.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace mh {

template <class C>
class Describe;

class Animator final : public Component {
 public:
  static void describe(Describe<Animator>& d);

  /// An unknown parameter reads false.
  [[nodiscard]] bool getBool(std::string_view parameter) const noexcept;
  /// Setting a parameter the animator does not declare is logged and ignored.
  void setBool(std::string_view parameter, bool value);
  [[nodiscard]] const std::map<std::string, bool, std::less<>>& bools() const noexcept {
    return bools_;
  }

  void onCreate() override;

  std::vector<std::string> parameters;  ///< the bool parameters it declares, all false at start

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace mh
