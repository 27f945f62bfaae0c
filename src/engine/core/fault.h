#pragma once
// Faults of scene data: a slot outside an array, an empty reference, a missing component.
// They are thrown as SceneFault and caught at the engine's callback boundary, which logs
// the component, the callback and the message, abandons that callback or sequence step
// and keeps every other component running.

#include <climits>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace mh {

class SceneFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A designer-set array addressed by slot. Reads are checked: a slot outside the array is
/// a fault naming the field and the slot. The registry names each array after its field.
template <class T>
class Slots {
 public:
  Slots() = default;
  Slots(std::initializer_list<T> items) : items_(items) {}

  T& operator[](long long slot) { return items_[check(slot)]; }
  const T& operator[](long long slot) const { return items_[check(slot)]; }

  [[nodiscard]] std::size_t size() const noexcept { return items_.size(); }
  [[nodiscard]] bool empty() const noexcept { return items_.empty(); }
  auto begin() noexcept { return items_.begin(); }
  auto end() noexcept { return items_.end(); }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

  std::vector<T>& items() noexcept { return items_; }
  const std::vector<T>& items() const noexcept { return items_; }
  void setFieldName(const char* name) noexcept { name_ = name; }
  [[nodiscard]] const char* fieldName() const noexcept { return name_; }

 private:
  std::size_t check(long long slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= items_.size()) {
      throw SceneFault(std::string("field ") + name_ + ": slot " + std::to_string(slot) +
                       " outside an array of " + std::to_string(items_.size()));
    }
    return static_cast<std::size_t>(slot);
  }

  std::vector<T> items_;
  const char* name_ = "?";
};

/// Coin and counter arithmetic saturates at the limits of a 32-bit int instead of
/// overflowing.
[[nodiscard]] constexpr int saturatingAdd(int a, int b) noexcept {
  const long long r = static_cast<long long>(a) + b;
  return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : static_cast<int>(r);
}
[[nodiscard]] constexpr int saturatingSub(int a, int b) noexcept {
  const long long r = static_cast<long long>(a) - b;
  return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : static_cast<int>(r);
}

}  // namespace mh
